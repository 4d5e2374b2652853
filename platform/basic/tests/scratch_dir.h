// A folder of a test's own under the temporary folder, a fresh folder made current for one
// test, both removed afterwards, and the error number a call raises (0 when it raises none).
#pragma once
#include "platform/basic/basic_error.h"
#include "platform/basic/basic_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

// A folder of the running test's own in the temporary folder (TMPDIR, else /tmp), named after
// the test, made afresh and removed with all it holds when this goes, so that the files a test
// writes never outlive it and two programs' tests never meet in one file.
class TestFolder {
public:
    TestFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "";
        for (char& c : name)
            if (c == '/')
                c = '_'; // a parameterized test's name
        std::error_code ec;
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec)
            base = "/tmp";
        // A death test's child (run as a program of its own) runs the test from its start and
        // ends without its end: its folder goes inside the folder of the test that started it,
        // and so goes with it.
        const char* parent = std::getenv(Around);
        const bool child = !GTEST_FLAG_GET(internal_run_death_test).empty();
        if (child && parent && *parent)
            base = parent;
        std::string tmpl = (base / ("kestrava-" + name.substr(0, 100) + "-XXXXXX")).string();
        if (!::mkdtemp(tmpl.data())) {
            ADD_FAILURE() << "no folder could be made as " << tmpl;
            return;
        }
        path_ = tmpl;
        if (parent)
            outer_ = parent;
        hadOuter_ = parent != nullptr;
        ::setenv(Around, path_.c_str(), 1);
    }
    ~TestFolder() {
        if (path_.empty())
            return;
        if (hadOuter_)
            ::setenv(Around, outer_.c_str(), 1);
        else
            ::unsetenv(Around);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;
    const std::string& path() const { return path_; }
    std::string path(const std::string& name) const { return path_ + "/" + name; }

private:
    // The folder of the test running now, for a death test's child to make its own in.
    static constexpr const char* Around = "KESTRAVA_TEST_FOLDER";
    std::string path_, outer_;
    bool hadOuter_ = false;
};

class ScratchDir : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::make_unique<TestFolder>();
        dir_ = folder_->path();
        ASSERT_FALSE(dir_.empty());
        basic::ChDir(dir_);
    }
    void TearDown() override { folder_.reset(); }
    static void writeBytes(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static std::string readBytes(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::unique_ptr<TestFolder> folder_;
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
