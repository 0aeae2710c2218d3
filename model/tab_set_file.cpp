// The configuration file of a group set: an XML declaration, then the set's "tabset" element.
#include <algorithm>

#include "model/strings.h"
#include "model/tab_set.h"

namespace ts {

bool IsSafeTabSetName(std::u16string_view name) {
  constexpr std::u16string_view kForbidden = u"\\/:*?\"<>|";
  if (name.empty() || name.find(u"..") != std::u16string_view::npos) return false;
  return std::none_of(name.begin(), name.end(), [&](char16_t c) {
    return c < u' ' || c == 0x7F || kForbidden.find(c) != std::u16string_view::npos;
  });
}

bool CTabSet::LoadFile(std::u16string_view path) {
  Clear();
  std::unique_ptr<XmlDocument> doc = XmlCreateDocument();
  if (!doc) return false;
  XmlLoadElements(*doc, path);
  // A document with content came from a file; only an empty one leaves open whether there was a
  // file at all, and only then is the device asked.
  if (!doc->FirstChild() && !FileExists(path)) return false;
  return ReadDocument(*doc);
}

bool CTabSet::SaveFile(std::u16string_view path) const {
  if (!IsSafeTabSetName(name)) return false;
  std::unique_ptr<XmlDocument> doc = XmlCreateDocument();
  return doc && WriteDocument(*doc) && SUCCEEDED(XmlSave(*doc, path));
}

bool CTabSet::ReadDocument(const XmlDocument& doc) {
  Clear();
  for (XmlNode node = doc.FirstChild(); node; node = node.NextSibling()) {
    if (XmlNameIs(node, u"tabset")) return SUCCEEDED(ReadXml(node));
  }
  return true;
}

bool CTabSet::WriteDocument(XmlDocument& doc) const {
  XmlNode declaration = doc.CreateProcessingInstruction(u"xml", u"version='1.0'");
  if (!declaration || !doc.AppendChild(declaration)) return false;
  XmlNode root = doc.CreateElement(u"tabset");
  if (!root || !doc.SetDocumentElement(root) || FAILED(WriteXml(root))) return false;
  XmlAppendText(root, u"\r\n");
  return true;
}

}  // namespace ts
