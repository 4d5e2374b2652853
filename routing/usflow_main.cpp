// USFlow <command file>: routes one day type's release down the river (see README.md).
#include "usflow.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: USFlow <command file>\n";
        return 2;
    }
    return usflow::run(argv[1], std::cerr);
}
