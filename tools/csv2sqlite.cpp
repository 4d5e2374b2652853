// csv2sqlite <db> [<table> <csv>]: (re)builds a table of an SQLite database from a CSV file
// whose first row names the columns; columns holding only numbers are REAL, others TEXT.
// With the database name alone it makes an empty database.
#include "platform/workbook/workbook.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::cerr << "usage: csv2sqlite <db> [<table> <csv>]\n";
        return 2;
    }
    try {
        wb::Database db = wb::Database::create(argv[1]);
        if (argc == 4) {
            std::ifstream in(argv[3], std::ios::binary);
            if (!in) {
                std::cerr << "csv2sqlite: cannot read " << argv[3] << "\n";
                return 1;
            }
            std::stringstream text;
            text << in.rdbuf();
            db.tableFromCsv(argv[2], text.str());
        }
        db.Close();
    } catch (const std::exception& e) {
        std::cerr << "csv2sqlite: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
