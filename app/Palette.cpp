/*
 * Defines each colour role as a fresh colour, parsed from its hexadecimal text on every call.
 * Several roles return another role instead, so that the two always change together. Each font
 * role is the one typeface at a design-grid size, passed through scaleWidth6; the bar fonts are
 * the exception and use the system font at fixed sizes. Nothing is cached, so every call builds a
 * new value.
 */
#include "app/Palette.h"

#include "app/UIViewExtension.h"
#include "app/ZTColor_hexValue.h"

namespace {
// One parser serves every hexadecimal role; the texts carry no leading mark and mix upper and
// lower case.
kit::Color hex(const char* text) { return ZTColor_hexValue::colorWithHexString(text); }
// The typeface of every grid font; the bar fonts use the system font instead.
constexpr const char* kTypeface = "HiraKakuProN-W3";
}  // namespace

namespace Palette {

kit::Color barTint() { return hex("313030"); }
kit::Color barTitle() { return hex("2F3853"); }
// screenBlue, rowText, figure and dueLater repeat one text as separate literals, so changing one
// does not move the others.
kit::Color screenBlue() { return hex("2f3853"); }
kit::Color screenGray() { return hex("DDDDDD"); }
kit::Color tableGray() { return hex("F3F3F3"); }
kit::Color menuHighlight() { return hex("2A2A2A"); }

kit::Color text() { return hex("1D1D1D"); }
kit::Color titleText() { return hex("333333"); }
kit::Color bodyText() { return hex("666666"); }
kit::Color hint() { return hex("959595"); }
kit::Color lightText() { return hex("E7E7E7"); }
kit::Color closeGlyph() { return hex("999999"); }

kit::Color inputRow() { return hex("E7E7E7"); }
kit::Color rowDivider() { return hex("b9b9b9"); }
kit::Color rowText() { return hex("2f3853"); }
kit::Color hairline() { return hex("E5E5E5"); }
kit::Color boxSeparator() { return hex("CCCCCC"); }
kit::Color alertPanel() { return hex("DBDBDB"); }
kit::Color rowLine() { return hex("D2D2D2"); }
kit::Color sectionLine() { return hex("bebebe"); }

kit::Color accent() { return hex("FF4747"); }
kit::Color accentHighlighted() { return hex("FF6464"); }
kit::Color accentDisabled() { return hex("F99D9D"); }
kit::Color accentDivider() { return hex("A53636"); }
kit::Color actionBlue() { return hex("2893EF"); }
kit::Color actionDisabled() { return hex("B7B7B7"); }

kit::Color onAccent() { return hex("F3F3F3"); }
kit::Color gold() { return hex("f1c600"); }
kit::Color onGold() { return hex("3c445b"); }
kit::Color rise() { return hex("6ef59e"); }
kit::Color fall() { return hex("ff6c70"); }
kit::Color noticeSuccess() { return hex("2787DA"); }
kit::Color noticeError() { return hex("E90303"); }
kit::Color noticeWarning() { return hex("FFCFB7"); }
kit::Color noticeWarningText() { return hex("FD5F10"); }
kit::Color darkRowDivider() { return hex("333333"); }
kit::Color guideStart() { return hex("FD613A"); }
kit::Color headerGround() { return hex("1D1D1D"); }
kit::Color headerLine() { return hex("4A4A4A"); }
kit::Color headerText() { return hex("CDB091"); }
kit::Color searchLine() { return hex("d2d2d2"); }
kit::Color menuSubtitle() { return hex("8C8C8C"); }
kit::Color messageText() { return hex("313030"); }
kit::Color photoPlaceholder() { return hex("D8D8D8"); }
kit::Color noNetGlyph() { return hex("BBBBBB"); }
kit::Color noNetCross() { return hex("E96B6B"); }
kit::Color darkRow() { return hex("000000"); }
kit::Color leverLine() { return hex("5A5A5A"); }
kit::Color waiverText() { return hex("60b6ff"); }
kit::Color formFooterLine() { return hex("c0c0c0"); }
kit::Color legalName() { return hex("ca192e"); }
kit::Color custodian() { return hex("ff6c70"); }
kit::Color resultLine() { return hex("C8C8C8"); }
kit::Color movementPending() { return hex("7D8694"); }
// listLine repeats resultLine's text as its own literal and is changed independently of it.
kit::Color listLine() { return hex("C8C8C8"); }
kit::Color withdrawalAmount() { return hex("00822e"); }
kit::Color figure() { return hex("2f3853"); }
kit::Color previewText() { return hex("313030"); }
// The trading roles below that call other roles follow those roles. tradeGround tracks
// headerGround, tradeBlack tracks darkRow, gain tracks accent, even tracks lightText, and
// quickBorder tracks leverLine.
kit::Color tradeGround() { return headerGround(); }
kit::Color tradeBlack() { return darkRow(); }
kit::Color gain() { return accent(); }
kit::Color loss() { return hex("4AFF8A"); }
kit::Color even() { return lightText(); }
kit::Color bookLine() { return hex("464646"); }
kit::Color quickBorder() { return leverLine(); }
// The keypad colours are built from integer channels from 0 to 255 rather than from text.
kit::Color keypadLine() { return kit::Color::rgb(188, 192, 199); }
kit::Color keypadLight() { return kit::Color::rgb(252, 252, 252); }
kit::Color keypadGrey() { return kit::Color::rgb(186, 189, 194); }
kit::Color loanRunning() { return hex("60B6FF"); }
kit::Color statusWarning() { return hex("dd6e01"); }
kit::Color statusRisk() { return hex("ff0000"); }
kit::Color homeButtonLine() { return hex("777777"); }
kit::Color orderWaiting() { return hex("60b6ff"); }
kit::Color orderWithdrawn() { return hex("f1c600"); }
kit::Color orderDealt() { return hex("ff6c70"); }
// quietAction follows barTint, while its pressed shade has its own text.
kit::Color quietAction() { return barTint(); }
kit::Color quietActionPressed() { return hex("5C5B5B"); }
kit::Color summaryLine() { return hex("585d6d"); }
kit::Color agreementLink() { return hex("60B6FF"); }
kit::Color agreementLine() { return hex("585d6d"); }
kit::Color warnLineDivider() { return hex("959595"); }
kit::Color detailLoss() { return hex("6EF59E"); }
kit::Color goldHighlighted() { return hex("ffd92a"); }
kit::Color warningReason() { return hex("FF7E00"); }
kit::Color riskReason() { return hex("FF0000"); }
kit::Color dueSoon() { return hex("df7e00"); }
kit::Color dueLater() { return hex("2f3853"); }
kit::Color cellHairline() { return hex("c6c6c6"); }

// Channels are given as fractions of 255: 30 gives about 0.118 on each of red, green and blue, at
// alpha 0.5.
kit::Color alertBackdrop() { return kit::Color{30 / 255.0, 30 / 255.0, 30 / 255.0, 0.5}; }
kit::Color promptBackdrop() { return kit::Color{0, 0, 0, 0.4}; }

}  // namespace Palette

namespace Fonts {

// Each grid font differs only in units: input passes 30 and alertTitle 34 through scaleWidth6 with
// the same typeface.
kit::Font grid(double units) { return kit::Font(kTypeface, scaleWidth6(units)); }
kit::Font input() { return grid(30); }
kit::Font alertTitle() { return grid(34); }
kit::Font alertBody() { return grid(28); }
kit::Font alertButton() { return grid(32); }
kit::Font passwordDot() { return grid(36); }
// The bar fonts keep fixed system sizes and do not scale with the screen width.
kit::Font barButton() { return kit::Font::system(15); }
kit::Font barTitle() { return kit::Font::boldSystem(18); }

}  // namespace Fonts
