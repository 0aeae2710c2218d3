// Elements of the configuration file as text, for tests that read or write one element alone.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "model/placeholders.h"
#include "model/xml.h"
#include "platform/text.h"

namespace ts {

// The document element of the text; the test fails when the text does not parse.
inline XmlNode ParsedElement(XmlDocument& doc, std::string_view text) {
  EXPECT_EQ(XmlLoadText(doc, platform::text::FromUtf8(text)), S_OK) << text;
  return doc.DocumentElement();
}

// What the object's WriteXml puts into a fresh element of the given name, targets collapsed by
// the table.
template <class Record>
std::string WrittenElement(const Record& record, std::u16string_view name,
                           const PlaceholderTable& placeholders) {
  XmlDocument doc;
  XmlNode element = doc.CreateElement(name);
  EXPECT_TRUE(doc.AppendChild(element));
  EXPECT_EQ(record.WriteXml(element, placeholders), S_OK);
  return platform::text::ToUtf8(XmlSaveText(doc));
}

}  // namespace ts
