#include "installer/scheme_activation.h"

#include <string>

#include "model/xml.h"
#include "platform/clock.h"
#include "platform/provisioning.h"

namespace ts {

namespace {

// Built with the DOM, so that the path is escaped and no folder name can change the document.
std::u16string SchemeProvisioningDocument(std::u16string_view schemePath) {
  const auto document = XmlCreateDocument();
  if (!document) return {};
  const XmlNode root = document->CreateElement(u"wap-provisioningdoc");
  const XmlNode home = document->CreateElement(u"characteristic");
  const XmlNode key = document->CreateElement(u"characteristic");
  const XmlNode parm = document->CreateElement(u"parm");
  if (!root || !home || !key || !parm) return {};
  XmlSetString(home, u"type", u"Home");
  XmlSetString(key, u"type", u"HKCU\\ControlPanel\\Home");
  XmlSetString(parm, u"name", u"Scheme");
  XmlSetString(parm, u"value", schemePath);
  XmlSetString(parm, u"translation", u"install");
  if (!document->AppendChild(root) || !root.AppendChild(home) || !home.AppendChild(key) ||
      !key.AppendChild(parm)) {
    return {};
  }
  return XmlSaveText(*document);
}

// The device's time passes while the installer waits for the configuration manager.
void WaitOneSecond() { platform::clock::AdvanceSeconds(1); }

}  // namespace

bool SchemeActivation::ApplyScheme(std::u16string_view schemePath) {
  const std::u16string document = SchemeProvisioningDocument(schemePath);
  for (;;) {
    std::u16string reply;
    if (SUCCEEDED(platform::provisioning::ProcessConfiguration(
            document, platform::provisioning::kProcessDocument, reply))) {
      return true;
    }
    if (++failures_ > kMaxFailures) return false;
    WaitOneSecond();
  }
}

}  // namespace ts
