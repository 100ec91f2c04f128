#pragma once
// The language drop-down for entries written with markup (a language's name in its own
// colours). The interface has one drop-down widget, so it behaves as LangDropDown does.
#include "frontend/LangDropDown.h"

class RichTextLangDropDown : public LangDropDown {};
