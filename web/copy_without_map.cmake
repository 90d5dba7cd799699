# Copies FROM to TO without its source-map comment; a script gets HINT's lines at its top.
file(READ ${FROM} text)
string(REGEX REPLACE "\n/[/*]# sourceMappingURL=[^\n]*\n?$" "\n" text "${text}")
if(FROM MATCHES "\\.js$")
  file(READ ${HINT} hint)
  set(text "${hint}${text}")
endif()
file(WRITE ${TO} "${text}")
