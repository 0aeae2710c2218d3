// The configuration file of a group set: an XML declaration, then the set's "tabset" element.
#include <algorithm>
#include <new>

#include "model/strings.h"
#include "model/tab_set.h"
#include "model/xml_writer.h"

namespace ts {

bool IsSafeTabSetName(std::u16string_view name) {
  constexpr std::u16string_view kForbidden = u"\\/:*?\"<>|";
  if (name.empty() || name.find(u"..") != std::u16string_view::npos) return false;
  return std::none_of(name.begin(), name.end(), [&](char16_t c) {
    return c < u' ' || c == 0x7F || kForbidden.find(c) != std::u16string_view::npos;
  });
}

bool CTabSet::LoadFile(std::u16string_view path, const PlaceholderTable& placeholders) {
  Clear();
  std::unique_ptr<XmlDocument> doc = XmlCreateDocument();
  if (!doc) return false;
  XmlLoadElements(*doc, path);
  // A document with content came from a file; only an empty one leaves open whether there was a
  // file at all, and only then is the device asked.
  if (!doc->FirstChild() && !FileExists(path)) return false;
  return ReadDocument(*doc, placeholders);
}

bool CTabSet::SaveFile(std::u16string_view path, const PlaceholderTable& placeholders) const {
  if (!IsSafeTabSetName(name)) return false;
  try {
    XmlTextWriter out;
    WriteDocumentText(out, placeholders);
    return SUCCEEDED(out.Save(path));
  } catch (const std::bad_alloc&) {
    return false;  // the old file stays as it was
  }
}

bool CTabSet::ReadDocument(const XmlDocument& doc, const PlaceholderTable& placeholders) {
  Clear();
  for (XmlNode node = doc.FirstChild(); node; node = node.NextSibling()) {
    if (XmlNameIs(node, u"tabset")) return SUCCEEDED(ReadXml(node, placeholders));
  }
  return true;
}

bool CTabSet::WriteDocument(XmlDocument& doc, const PlaceholderTable& placeholders) const {
  XmlNode declaration = doc.CreateProcessingInstruction(u"xml", u"version='1.0'");
  if (!declaration || !doc.AppendChild(declaration)) return false;
  XmlNode root = doc.CreateElement(u"tabset");
  if (!root || !doc.SetDocumentElement(root) || FAILED(WriteXml(root, placeholders))) return false;
  XmlAppendText(root, u"\r\n");
  return true;
}

void CTabSet::WriteDocumentText(XmlTextWriter& out, const PlaceholderTable& placeholders) const {
  out.ProcessingInstruction(u"xml", u"version='1.0'");
  out.StartElement(u"tabset");
  WriteText(out, placeholders);
  out.Text(u"\r\n");
  out.EndElement(u"tabset");
}

}  // namespace ts
