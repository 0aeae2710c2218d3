#include "installer/scheme_title.h"

#include <algorithm>
#include <cstddef>

#include "installer/scheme_xml.h"
#include "model/xml.h"
#include "platform/system.h"

namespace ts {

namespace {

constexpr size_t kLangTextLimit = 254;
constexpr size_t kTitleLimit = 259;

// The device's wide-text-to-integer conversion: leading blanks, an optional sign, then as many
// decimal digits as follow; 0 when there are none.
int64_t LeadingNumber(std::u16string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  const bool negative = i < text.size() && text[i] == u'-';
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
  int64_t number = 0;
  // Beyond ten digits no language identifier can match any more, so the number stops growing.
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9' && number < 100'000'000'000; ++i) {
    number = number * 10 + (text[i] - u'0');
  }
  return negative ? -number : number;
}

bool IsInLanguage(XmlNode title, uint32_t language) {
  std::u16string lang;
  XmlGetString(title, u"lang", lang);
  lang.resize(std::min(lang.size(), kLangTextLimit));
  return !lang.empty() && LeadingNumber(lang) == language;
}

}  // namespace

bool GetSchemeTitle(std::u16string_view schemePath, std::u16string& title, uint32_t language) {
  title.clear();
  if (language == 0) language = platform::system::UserDefaultUILanguage();
  const auto document = XmlCreateDocument();
  if (!document) return false;
  XmlLoad(*document, schemePath);
  bool found = false;
  // The first title stands in until one in the language comes; the last of those wins.
  for (XmlNode child = FindSchemeHome(*document).FirstChild(); child; child = child.NextSibling()) {
    if (!child.IsElement() || !XmlNameIs(child, u"title")) continue;
    if (IsInLanguage(child, language) || title.empty()) {
      title = child.Text().substr(0, kTitleLimit);
      found = true;
    }
  }
  return found;
}

}  // namespace ts
