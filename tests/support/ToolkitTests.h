#pragma once
// The main of a toolkit test executable, less what a backend sets up first.

int RunToolkitTests(int argc, char** argv);
