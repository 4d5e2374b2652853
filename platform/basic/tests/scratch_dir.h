// A fresh folder made current for one test and removed afterwards, and the error number a
// call raises (0 when it raises none).
#pragma once
#include "platform/basic/basic_error.h"
#include "platform/basic/basic_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class ScratchDir : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/kbasic-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        basic::ChDir(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    static void writeBytes(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static std::string readBytes(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string dir_;
    basic::DirGuard guard_;
};

template <class F> int errorOf(F f) {
    try {
        f();
    } catch (const basic::Error& e) {
        return e.number();
    }
    return 0;
}
