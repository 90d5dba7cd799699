//# allFunctionsCalledOnLoad
// (The line above, at a script's top, has Chrome compile all of the script in the background as
// it arrives: most of its code runs as the page starts, and would otherwise be compiled on
// the page's own thread as it is first called.)
