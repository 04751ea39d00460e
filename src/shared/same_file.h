#pragma once
// Whether two references name one file, as a job compares its outputs with its inputs before it
// writes anything.
#include <QString>
#include <filesystem>

// The file's absolute path with links, "." and ".." resolved as far as its folders exist, letter
// case folded: two references to one file give the same text. Case is folded because the files
// often lie on shares and memory cards that ignore it, where a.pdf and A.PDF are one file.
QString comparable_path(const std::filesystem::path& file);
