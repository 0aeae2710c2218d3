/*
 * Builds a ZIP archive in memory with libzip. ArchiveOf opens an archive over a buffer source,
 * adds the files under the names ArchiveNameOf gives, and closes it, which writes the archive;
 * Contents then reads the bytes back from the source.
 */
#include "emulator/workbench/config_archive.h"

#include <zip.h>

#include <memory>

#include "platform/text.h"

namespace tsemu {

namespace {

struct SourceRelease {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using Source = std::unique_ptr<zip_source_t, SourceRelease>;

std::string Reason(zip_error_t* error) { return std::string("zip: ") + zip_error_strerror(error); }

// The archive the library wrote into its in-memory source.
std::optional<std::string> Contents(zip_source_t* source, std::string& error) {
  zip_stat_t stat;
  // The size counts only when its bit in `valid` is set.
  if (zip_source_stat(source, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE) ||
      zip_source_open(source) < 0) {
    error = Reason(zip_source_error(source));
    return std::nullopt;
  }
  std::string bytes(stat.size, '\0');
  const zip_int64_t read = zip_source_read(source, bytes.data(), bytes.size());
  zip_source_close(source);
  // A failed read returns -1, which this comparison catches along with a short one.
  if (read != static_cast<zip_int64_t>(bytes.size())) {
    error = Reason(zip_source_error(source));
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

std::string ArchiveNameOf(const std::u16string& devicePath) {
  std::string name = platform::text::ToUtf8(devicePath);
  if (name.starts_with('\\')) name.erase(0, 1);
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  return name;
}

std::optional<std::string> ArchiveOf(const std::vector<DeviceFile>& files, std::string& error) {
  zip_error_t zipError;
  zip_error_init(&zipError);
  Source source(zip_source_buffer_create(nullptr, 0, 0, &zipError));
  zip_t* archive = source ? zip_open_from_source(source.get(), ZIP_TRUNCATE, &zipError) : nullptr;
  if (!archive) {
    error = Reason(&zipError);
    zip_error_fini(&zipError);
    return std::nullopt;
  }
  zip_error_fini(&zipError);
  // The archive takes a reference of its own, which closing it gives back.
  zip_source_keep(source.get());
  for (const DeviceFile& file : files) {
    // The last argument 0 leaves the bytes with the caller: the library reads them as late as
    // zip_close, so `files` must stay unchanged until then.
    zip_source_t* data = zip_source_buffer(archive, file.bytes.data(), file.bytes.size(), 0);
    if (!data ||
        zip_file_add(archive, ArchiveNameOf(file.path).c_str(), data, ZIP_FL_ENC_UTF_8) < 0) {
      // zip_file_add takes over the source only when it succeeds.
      if (data) zip_source_free(data);
      error = Reason(zip_get_error(archive));
      zip_discard(archive);
      return std::nullopt;
    }
  }
  // On success this frees the archive; on failure the archive remains and has to be discarded.
  if (zip_close(archive) < 0) {
    error = Reason(zip_get_error(archive));
    zip_discard(archive);
    return std::nullopt;
  }
  return Contents(source.get(), error);
}

}  // namespace tsemu
