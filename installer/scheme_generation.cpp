#include "installer/scheme_generation.h"

#include "installer/scheme_transform.h"
#include "model/xml.h"

namespace ts {

bool GenerateScheme(std::u16string_view sourcePath, std::u16string_view targetPath) {
  const auto document = XmlCreateDocument();
  if (!document) return false;
  // A missing or broken source loads as an empty document, which has no "home" element.
  XmlLoad(*document, sourcePath);
  // The copy is written in UTF-8: a source whose characters could not be read as it declares them
  // would reach it changed, so it is refused instead.
  if (!XmlLoadedAsDeclared(*document)) return false;
  if (!TransformScheme(*document)) return false;
  return XmlSave(*document, targetPath) == S_OK;
}

}  // namespace ts
