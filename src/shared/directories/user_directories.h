#pragma once

// The user's name, which the caller frees; null when the system has none.
[[nodiscard]] char* gen_getusername();

// The next two are kept once found, and are null until then.

// HOME.
const char* gen_gethomedir();

// The first directory of: APPDATA, the system's folder for application data, USERPROFILE, and one for this user in
// "..\Users" from the program's directory (skipped when that is unknown).
const char* gen_getappdatadir();

// The working directory, kept until `gen_forget_cwd`. The application-data directory stands in when there is none;
// without that too, the program ends.
const char* gen_getcwd();
void gen_forget_cwd();
