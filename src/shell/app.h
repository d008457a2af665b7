#pragma once
// The program's start: single instance, splash, main window, data module, event loop.
int RunProgram(int argc, char** argv);
