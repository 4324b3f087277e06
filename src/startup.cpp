// Start-up of the front end.  Each initializer is guarded and begins by
// calling the one it depends on, so whichever runs first does the work in
// the right order: type options, driver options, then input.
#include "ansic.h"

void initialize_front_end(int argc, char *argv[]) {
    initialize_input(argc, argv);
    read_driver_options(argc, argv);
    initialize_types(argc, argv);
}
