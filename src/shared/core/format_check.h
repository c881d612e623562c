#pragma once

// Marks a printf-style function, so that the compiler checks each call's arguments against its format; the numbers
// count from 1, and a member function's object is number 1. The library's engine takes "%ld" as 32 bits, as the
// compiler does only where `long` has 32 bits, so only there is the check on: elsewhere it would pass a 64-bit
// argument to "%ld" and refuse one to "%lld" whose type is `long`. The compiler does not know "%I64d", so the library
// spells it "%lld", and it takes the 16-bit text of "%ls" for `wchar_t`.
#if __SIZEOF_LONG__ == 4
#define GEN_PRINTF_FORMAT(format_index, first_argument) [[gnu::format(gnu_printf, format_index, first_argument)]]
#else
#define GEN_PRINTF_FORMAT(format_index, first_argument)
#endif
