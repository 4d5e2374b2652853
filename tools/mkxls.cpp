// mkxls <csv-folder> <out.xls>: one sheet per CSV file of the folder (the file name without
// ".csv" is the sheet name, sheets in name order); numeric-looking cells become numbers,
// others texts, empty cells stay empty.
#include "platform/basic/basic_files.h"
#include "platform/workbook/workbook.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: mkxls <csv-folder> <out.xls>\n";
        return 2;
    }
    try {
        std::string dir = argv[1];
        auto files = basic::ListFiles(dir, "*.csv");
        if (files.empty()) {
            std::cerr << "mkxls: no .csv files in " << dir << "\n";
            return 1;
        }
        std::vector<wb::Sheet> sheets;
        for (const auto& f : files) {
            std::string path = basic::JoinPath(dir, f);
            std::ifstream in(path, std::ios::binary);
            if (!in) {
                std::cerr << "mkxls: cannot read " << path << "\n";
                return 1;
            }
            std::stringstream text;
            text << in.rdbuf();
            sheets.push_back(wb::sheetFromCsv(f.substr(0, f.size() - 4), text.str()));
        }
        wb::Workbook::create(std::move(sheets)).saveAs(argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "mkxls: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
