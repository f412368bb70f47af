/*
 * Keeps a temporary copy of the shipped content, with the original text of each JSON file in
 * memory. A drill damages a file by its index, loads the folder, then writes the original back.
 * WriteDamaged lays down the form asked for: plain text, a grown file or an endless one.
 */
#include "content_folder.hpp"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace drill {

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

ContentFolder::ContentFolder(const std::string& tag)
    : dir_(fs::temp_directory_path() /
           ("floatwell-badinput-" + tag + "-" + std::to_string(::getpid()))) {
    const fs::path source = fs::path(FLOATWELL_SOURCE_DIR) / "content";
    fs::remove_all(dir_);
    fs::copy(source, dir_, fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(dir_))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files_.push_back(fs::relative(entry.path(), dir_).generic_string());
    // Directory order is unspecified, so sorting is what gives a replayed case the same file. The
    // originals are read afterwards to share the same indices.
    std::sort(files_.begin(), files_.end());
    for (const std::string& file : files_) originals_.push_back(ReadFile(dir_ / file));
}

ContentFolder::~ContentFolder() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

void WriteDamaged(const fs::path& file, const Mutated& damage) {
    // A link left by an earlier case is replaced, never written through.
    fs::remove(file);
    if (damage.form == Mutated::Form::Endless) {
        fs::create_symlink("/dev/zero", file);
        return;
    }
    // The temporary stream closes at the end of this statement, so the text is on file before it
    // is resized.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << damage.text;
    if (damage.form == Mutated::Form::Grown) fs::resize_file(file, damage.grownTo);
}

void ContentFolder::Write(size_t file, const Mutated& damage) const {
    WriteDamaged(dir_ / files_[file], damage);
}

void ContentFolder::Write(size_t file, const std::string& text) const {
    WriteDamaged(dir_ / files_[file], Mutated{text, {}, {}});
}

}  // namespace drill
