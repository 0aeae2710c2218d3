/*
 * Registers each colour in a shared list on construction and removes it on destruction, so that
 * live colours can be walked by index. The list is created with the first colour and freed with
 * the last.
 */
#include "model/home_color.h"

#include <memory>

#include "model/list.h"

namespace ts {

namespace {

// Exists only while at least one colour does. It refers to the colours; their owners delete them.
std::unique_ptr<CList<CHomeColor>> colourList;

}  // namespace

CHomeColor::CHomeColor() {
  if (!colourList) colourList = std::make_unique<CList<CHomeColor>>();
  colourList->Add(this);
}

CHomeColor::~CHomeColor() {
  // Later colours move down one index here, so a loop over ColourAt must not destroy colours while
  // counting up.
  colourList->Remove(this);
  if (colourList->Count() == 0) colourList.reset();
}

void CHomeColor::SetText(std::u16string_view newText) { text = newText; }

void CHomeColor::CopyFrom(const CHomeColor& other) {
  text = other.text;
  // Copied as well, so the copy has a colour before the next resolution.
  value = other.value;
}

HRESULT CHomeColor::Load(IStream* stream) {
  if (FAILED(CPersistent::Load(stream))) return E_FAIL;
  return ReadString(stream, text);
}

HRESULT CHomeColor::Save(IStream* stream) {
  if (FAILED(CPersistent::Save(stream))) return E_FAIL;
  return WriteString(stream, text);
}

int32_t CHomeColor::ColourCount() { return colourList ? colourList->Count() : 0; }

CHomeColor* CHomeColor::ColourAt(int32_t index) {
  return colourList ? colourList->Get(index) : nullptr;
}

}  // namespace ts
