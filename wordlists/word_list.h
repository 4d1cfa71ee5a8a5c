// Word lists as the tools see them: lines read from a UTF-8 or CP1252 file.
#pragma once
