/*
 * Fills the parameters from scheme XML and carries them through the cache stream. ReadFromXml
 * layers its sources, each later one replacing only the values it names. Save and Load mirror each
 * other: the base class's part, the integers as one block, three strings, then the border colour.
 * Encode and Decode both walk the list from Fields, so the two directions share one order.
 */
#include "plugin/plugin_param.h"

#include <array>

#include "model/strings.h"

namespace ts {

namespace {

using BlockBytes = std::array<uint8_t, sizeof(PluginParamBlock)>;

// The block's fields in stream order.
std::array<int32_t*, 9> Fields(PluginParamBlock& b) {
  // Reordering or adding a field here changes the stream form: blocks already written would then
  // decode into the wrong fields.
  return {&b.height,       &b.paddingLeft, &b.paddingRight, &b.paddingTop, &b.paddingBottom,
          &b.bBorderWidth, &b.fontSize,    &b.pos,          &b.index};
}

// The stream holds the integers little-endian whatever the host's byte order.
BlockBytes Encode(PluginParamBlock block) {
  BlockBytes bytes{};
  size_t at = 0;
  for (const int32_t* field : Fields(block)) {
    // The unsigned copy gives negative values a defined bit pattern. The lowest byte goes first:
    // 300 (0x12C) is written as 2C 01 00 00.
    const auto bits = static_cast<uint32_t>(*field);
    for (int shift = 0; shift < 32; shift += 8) bytes[at++] = static_cast<uint8_t>(bits >> shift);
  }
  return bytes;
}

PluginParamBlock Decode(const BlockBytes& bytes) {
  PluginParamBlock block;
  size_t at = 0;
  for (int32_t* field : Fields(block)) {
    uint32_t bits = 0;
    // Each byte is widened to 32 unsigned bits before the shift; otherwise a top byte of 0x80 or
    // more would be shifted into the sign bit of an int.
    for (int shift = 0; shift < 32; shift += 8) bits |= uint32_t{bytes[at++]} << shift;
    *field = static_cast<int32_t>(bits);
  }
  return block;
}

}  // namespace

HRESULT CPluginParam::ReadFromXml(XmlNode params, XmlNode defaults) {
  // Presets for when no element names these values. The font size, position, index and strings are
  // not reset, so they keep what the object already held.
  block.height = 0;
  block.bBorderWidth = 1;
  block.paddingLeft = 4;
  block.paddingRight = 4;
  block.paddingTop = 2;
  block.paddingBottom = 2;
  // The order sets the precedence: padding-left 6 in the default element and 10 in the own element
  // gives 10; with neither, the preset 4 stays.
  if (FAILED(ReadAttributes(defaults))) return E_FAIL;
  if (FAILED(ReadAttributes(params))) return E_FAIL;
  for (XmlNode child = params.FirstChild(); child; child = child.NextSibling()) {
    if (XmlNameIs(child, u"background") && FAILED(ReadAttributes(child))) return E_FAIL;
  }
  return S_OK;
}

HRESULT CPluginParam::ReadAttributes(XmlNode element) {
  // Only elements carry attributes; any other node leaves everything as it is.
  if (!element.IsElement()) return S_OK;
  const bool failed = FAILED(XmlGetString(element, u"name", name)) ||
                      FAILED(XmlGetString(element, u"b-border-color", borderColor.text)) ||
                      FAILED(XmlGetInt(element, u"height", block.height)) ||
                      FAILED(XmlGetInt(element, u"padding-left", block.paddingLeft)) ||
                      FAILED(XmlGetInt(element, u"padding-right", block.paddingRight)) ||
                      FAILED(XmlGetInt(element, u"padding-top", block.paddingTop)) ||
                      FAILED(XmlGetInt(element, u"padding-bottom", block.paddingBottom)) ||
                      FAILED(XmlGetInt(element, u"b-border-width", block.bBorderWidth)) ||
                      FAILED(XmlGetString(element, u"font-face", fontFace)) ||
                      FAILED(XmlGetInt(element, u"font-size", block.fontSize)) ||
                      FAILED(XmlGetString(element, u"font-weight", fontWeight)) ||
                      FAILED(XmlGetEnum(element, u"pos", block.pos, kPosWords)) ||
                      FAILED(XmlGetInt(element, u"index", block.index));
  // The chain stops at the first attribute that fails; those read before it keep their new values.
  if (failed) return E_FAIL;
  // Runs after each element, so a default element without a name already yields the default, which
  // a name in the own element still replaces.
  if (name.empty()) name = kDefaultName;
  return S_OK;
}

HRESULT CPluginParam::Load(IStream* stream) {
  BlockBytes bytes{};
  if (FAILED(CPersistent::Load(stream)) ||
      FAILED(ReadBlock(stream, bytes.data(), static_cast<uint32_t>(bytes.size())))) {
    return E_FAIL;
  }
  // The block is replaced only after all its bytes have arrived, but the strings below are read
  // straight into the members. A failure there leaves a mixture, which is why LoadFromHost loads
  // into a fresh object.
  block = Decode(bytes);
  if (FAILED(ReadString(stream, name)) || FAILED(ReadString(stream, fontFace)) ||
      FAILED(ReadString(stream, fontWeight)) || FAILED(borderColor.Load(stream))) {
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CPluginParam::Save(IStream* stream) {
  const BlockBytes bytes = Encode(block);
  if (FAILED(CPersistent::Save(stream)) ||
      FAILED(WriteBlock(stream, bytes.data(), static_cast<uint32_t>(bytes.size()))) ||
      FAILED(WriteString(stream, name)) || FAILED(WriteString(stream, fontFace)) ||
      FAILED(WriteString(stream, fontWeight)) || FAILED(borderColor.Save(stream))) {
    return E_FAIL;
  }
  return S_OK;
}

bool CPluginParam::IsBold() const { return EqualNoCase(fontWeight, u"bold"); }

}  // namespace ts
