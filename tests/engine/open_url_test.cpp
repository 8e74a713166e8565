// The URL opener opens only web links (and the store schemes the editions' settings add); a link
// of any other scheme from the promotion server is dropped with a note for --verbose.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/engine_fixture.h"

namespace {

class OpenURL : public testing_support::EngineFixture {
 protected:
  OpenURL() {
    engine().setURLObserver([this](const std::string& url) { opened.push_back(url); });
    engine().diagnostics().setLogHandler([this](const std::string& line) { notes.push_back(line); });
  }
  std::vector<std::string> opened, notes;
};

TEST_F(OpenURL, AJavascriptLinkIsRefusedWithANote) {
  engine().openURL("javascript:alert(1)");
  EXPECT_TRUE(opened.empty()) << "opened " << opened.front();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0].find("javascript:alert(1)"), std::string::npos) << notes[0];
}

TEST_F(OpenURL, OnlyWebLinksOpen) {
  for (const char* refused : {"javascript:alert(1)", "JavaScript:alert(1)", " javascript:alert(1)",
                              "file:///etc/passwd", "data:text/html,<script>alert(1)</script>", "intent://x#Intent;end",
                              "vbscript:x", "ftp://example.org/", "about:blank", "no scheme at all", "//example.org/x"})
    engine().openURL(refused);
  EXPECT_TRUE(opened.empty()) << "opened " << opened.front();

  const std::vector<std::string> web = {"https://apps.apple.com/app/id1", "HTTPS://example.org/",
                                        "http://example.org/"};
  for (const std::string& url : web) engine().openURL(url);
  EXPECT_EQ(opened, web);
}

}  // namespace
