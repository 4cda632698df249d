// The leak checker's suppressions of the Qt test programs: fontconfig keeps a
// cache it never frees, which Qt's font database reaches on the offscreen
// platform. Nothing of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
