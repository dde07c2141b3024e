// Engine log: one line per message on stderr, prefixed "corvellin: ".
// The game module never logs; engine code reports trouble it cannot hand back here.
#pragma once

#if defined(__GNUC__)
#define CVN_PRINTF_FORMAT(fmtIndex, argIndex) __attribute__((format(printf, fmtIndex, argIndex)))
#else
#define CVN_PRINTF_FORMAT(fmtIndex, argIndex)
#endif

namespace Log {
void Info(const char* fmt, ...) CVN_PRINTF_FORMAT(1, 2);
void Warning(const char* fmt, ...) CVN_PRINTF_FORMAT(1, 2);
void Error(const char* fmt, ...) CVN_PRINTF_FORMAT(1, 2);

// Quiet mode drops Info and Warning lines (errors still show); tests use it.
void SetQuiet(bool quiet);
bool IsQuiet();
}  // namespace Log
