// The program's entry point on POSIX systems: the arguments arrive as bytes,
// which are the file names themselves.
#include "program.h"

int main(int argc, char* argv[]) { return cli::RunCommandLine({argv + 1, argv + argc}); }
