// The bank: one deposit or withdrawal of one good per visit.
#pragma once

void Bank_Action();
