// The one error a form file can fail with, on reading or on writing. Its
// message names the file and where in it the fault is:
//
//   FILE:LINE:COLUMN: what   a JSON syntax error
//   FILE: PATH: what         a bad entry, PATH as in form.Controls[2].Left
//   FILE: what               the file as a whole (cannot open, cannot write)
#pragma once

#include <stdexcept>
#include <string>

namespace vitrelle::host {

class FormFileError : public std::runtime_error {
 public:
  FormFileError(const std::string& file, const std::string& path, const std::string& what)
      : std::runtime_error(file + ": " + (path.empty() ? "" : path + ": ") + what),
        file_(file),
        path_(path) {}
  FormFileError(const std::string& file, int line, int column, const std::string& what)
      : std::runtime_error(file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
                           what),
        file_(file),
        line_(line),
        column_(column) {}

  const std::string& file() const { return file_; }
  const std::string& path() const { return path_; }  // empty for syntax and file errors
  int line() const { return line_; }                 // 0 unless a syntax error
  int column() const { return column_; }

 private:
  std::string file_;
  std::string path_;
  int line_ = 0;
  int column_ = 0;
};

// A bad entry found while walking a document, before the file name is known
// to the code that finds it. The reader turns it into a FormFileError.
struct JsonPathError {
  std::string path;
  std::string what;
};

}  // namespace vitrelle::host
