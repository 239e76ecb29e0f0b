// Gives the precompiled-header targets of the test suites a translation unit to build.
