#include "installer/scheme_generation.h"

#include "installer/scheme_transform.h"
#include "model/xml.h"

namespace ts {

bool GenerateScheme(std::u16string_view sourcePath, std::u16string_view targetPath) {
  const auto document = XmlCreateDocument();
  if (!document) return false;
  // A missing or broken source loads as an empty document, which has no "home" element.
  XmlLoad(*document, sourcePath);
  if (!TransformScheme(*document)) return false;
  return XmlSave(*document, targetPath) == S_OK;
}

}  // namespace ts
