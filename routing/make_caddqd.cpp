// make_caddqd <cross-section table.csv> <caddqd.In>: writes USFlow's river data for the river
// whose cross-sections the table lists (see README.md).
#include "caddqd.h"

#include "platform/basic/basic_files.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_caddqd <StarsOut.csv> <caddqd.In>\n";
        return 2;
    }
    try {
        std::vector<usflow::Segment> river = usflow::riverFromCrossSections(argv[1]);
        usflow::writeRiver(argv[2], river,
                           "USFlow river data made by make_caddqd from " +
                               basic::FileNameOf(argv[1]));
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "make_caddqd: " << e.what() << std::endl;
        return 1;
    }
}
