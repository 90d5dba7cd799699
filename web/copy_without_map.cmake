# Copies FROM to TO without its source-map comment.
file(READ ${FROM} text)
string(REGEX REPLACE "\n/[/*]# sourceMappingURL=[^\n]*\n?$" "\n" text "${text}")
file(WRITE ${TO} "${text}")
