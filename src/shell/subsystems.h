#pragma once
// What every subsystem makes known to the rest of the program at start-up:
// its kinds of documents (numbering and giving numbers up) and the commands
// that open its windows from other subsystems. One place, called once by the
// main window before anything else runs.
void RegisterSubsystems();
