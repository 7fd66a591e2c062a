#pragma once
// The window is a program of its own, so that the vellumark command loads Qt Core alone: with no
// command (or only options for the window, such as "-platform offscreen"), the command hands the
// process over to the window program. Installed, that is lib/vellumark/vellumark-window beside
// the bin folder, as Qt applications keep their private programs; in a build folder, and on
// Windows, it stands beside the command.

// Replaces this process with the window program, with the same arguments (on Unix with the same
// process id, so that signals and the exit code are the window's own); elsewhere runs it and
// returns its exit code. Returns 1, having said why on stderr, when it cannot be started.
int RunWindowProgram(int argc, char *argv[]);
