#pragma once
// A line (or lines, split at '\n') of text in a named font, filled with the tint colour. Its size
// is measured with the font, so it can be laid out like a picture.
#include <functional>
#include <string>

#include "engine/display/display_object.h"

namespace engine {

struct TextSize {
  float width = 0;
  float height = 0;
};

// Measures a text in content units; supplied by the backend's font library.
using TextMeasure = std::function<TextSize(const std::string& fontFile, float fontSize, const std::string& text)>;

enum class TextAlign { Left, Center, Right };

class Text : public DisplayObject {
 public:
  Text(std::string text, std::string fontName, std::string fontFile, float fontSize, TextMeasure measure)
      : DisplayObject(ObjectKind::Text),
        text_(std::move(text)),
        fontName_(std::move(fontName)),
        fontFile_(std::move(fontFile)),
        fontSize_(fontSize),
        measure_(std::move(measure)) {
    remeasure();
  }

  const std::string& text() const { return text_; }
  void setText(std::string text) {
    text_ = std::move(text);
    remeasure();
  }
  const std::string& fontName() const { return fontName_; }
  const std::string& fontFile() const { return fontFile_; }
  float fontSize() const { return fontSize_; }
  void setFontSize(float size) {
    fontSize_ = size;
    remeasure();
  }
  TextAlign align = TextAlign::Center;

  // A text's size follows its string; scale it with xScale and yScale.
  void setWidth(float) override {}
  void setHeight(float) override {}

 private:
  void remeasure() {
    TextSize size = measure_ ? measure_(fontFile_, fontSize_, text_) : TextSize{};
    width_ = size.width;
    height_ = size.height;
  }
  std::string text_;
  std::string fontName_;
  std::string fontFile_;
  float fontSize_;
  TextMeasure measure_;
};

using TextRef = std::shared_ptr<Text>;

}  // namespace engine
