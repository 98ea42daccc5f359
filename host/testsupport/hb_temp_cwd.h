// A temporary working directory for tests that write files into the current directory (the
// name-matching files, the clock-domain dump, the transient-current waveform, TBL files given by a
// relative name). The constructor makes a new empty directory under the system's temporary
// directory and makes it the working directory; the destructor goes back to the directory that
// was current before and removes the temporary one with everything in it.
#pragma once

#include <string>

class HB_TEMP_CWD {
public:
    // Makes and enters the directory; a failure is a test failure (gtest ADD_FAILURE), after which
    // path() is empty and the working directory is unchanged.
    HB_TEMP_CWD();
    // Returns to the previous working directory and removes the temporary directory.
    ~HB_TEMP_CWD();
    HB_TEMP_CWD(const HB_TEMP_CWD&) = delete;
    HB_TEMP_CWD& operator=(const HB_TEMP_CWD&) = delete;

    // Absolute path of the temporary directory (empty when it could not be made).
    const std::string& path() const { return m_path; }
    // Absolute path of a file name inside it.
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    // The whole content of a file inside it (a name relative to it, or an absolute path); empty
    // when the file cannot be read.
    std::string read(const std::string& name) const;

private:
    std::string m_path;     // the temporary directory; empty when it could not be made
    std::string m_previous; // the working directory before the constructor
};
