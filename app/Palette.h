#pragma once
#include "kit/ui/Color.h"
#include "kit/ui/Font.h"

// Colours by role. Each value is written here once; a screen asks for the
// role it paints, never for a hexadecimal text.
namespace Palette {

// --- bars and screens ----------------------------------------------------------------
kit::Color barTint();           // "313030": the navigation bar, the side menu
kit::Color barTitle();          // "2F3853": the bar's title attributes
kit::Color screenBlue();        // "2f3853": a screen's blue background
kit::Color screenGray();        // "DDDDDD": an ordinary screen's gray background
kit::Color tableGray();         // "F3F3F3": the table screens' background
kit::Color menuHighlight();     // "2A2A2A": a side-menu row being touched

// --- text ------------------------------------------------------------------------------
kit::Color text();              // "1D1D1D": text and digits on light ground
kit::Color titleText();         // "333333": alert and prompt titles
kit::Color bodyText();          // "666666": alert bodies, quiet buttons
kit::Color hint();              // "959595": placeholders, hints, quiet titles and lines
kit::Color lightText();         // "E7E7E7": text on dark ground
kit::Color closeGlyph();        // "999999": the × of a prompt

// --- rows and lines --------------------------------------------------------------------
kit::Color inputRow();          // "E7E7E7": an input row's ground
kit::Color rowDivider();        // "b9b9b9": the line under an input row
kit::Color rowText();           // "2f3853": a settings row's title, value, text and placeholder
kit::Color hairline();          // "E5E5E5": a prompt's dividing line
kit::Color boxSeparator();      // "CCCCCC": between password boxes, under label rows
kit::Color alertPanel();        // "DBDBDB": the modal alerts' ground
kit::Color rowLine();           // "D2D2D2": under a settings row and the account header
kit::Color sectionLine();       // "bebebe": along the foot of a grouped section's header

// --- actions ---------------------------------------------------------------------------
kit::Color accent();            // "FF4747": the red of confirming buttons and titles
kit::Color accentHighlighted(); // "FF6464"
kit::Color accentDisabled();    // "F99D9D"
kit::Color accentDivider();     // "A53636": between two red buttons side by side
kit::Color actionBlue();        // "2893EF": an enabled send-code button, links
kit::Color actionDisabled();    // "B7B7B7": a disabled send-code button

// --- particular views -------------------------------------------------------------------
kit::Color onAccent();          // "F3F3F3": a title on the red button
kit::Color gold();              // "f1c600": the dial's ring, the next view's button
kit::Color onGold();            // "3c445b": a title on gold
kit::Color rise();              // "6ef59e": the dial's point going up
kit::Color fall();              // "ff6c70": the dial's point going down
kit::Color noticeSuccess();     // "2787DA"
kit::Color noticeError();       // "E90303"
kit::Color noticeWarning();     // "FFCFB7": a warning notice's ground
kit::Color noticeWarningText(); // "FD5F10"
kit::Color darkRowDivider();    // "333333": the line under a dark input row
kit::Color guideStart();        // "FD613A"
kit::Color headerGround();      // "1D1D1D": the dark section header
kit::Color headerLine();        // "4A4A4A"
kit::Color headerText();        // "CDB091"
kit::Color searchLine();        // "d2d2d2"
kit::Color menuSubtitle();      // "8C8C8C"
kit::Color messageText();       // "313030": a message's title and text
kit::Color photoPlaceholder();  // "D8D8D8"
kit::Color noNetGlyph();        // "BBBBBB"
kit::Color noNetCross();        // "E96B6B"
kit::Color darkRow();           // "000000": a row of the dark financing forms
kit::Color leverLine();         // "5A5A5A": around and between the leverage buttons
kit::Color waiverText();        // "60b6ff": the interest waived for the user
kit::Color formFooterLine();    // "c0c0c0": under the phone row of the phone verification
kit::Color legalName();         // "ca192e": the legal name (or its absence) on the personal data
kit::Color custodian();         // "ff6c70": the custodian's name in the real-name header
kit::Color resultLine();        // "C8C8C8": the hairline of the recharge progress, failure and movement detail
kit::Color movementPending();   // "7D8694": a movement detail's mark and title while the movement is under way
kit::Color listLine();          // "C8C8C8": under a bank-list row
kit::Color withdrawalAmount();  // "00822e": a withdrawal's amount in the records
kit::Color figure();            // "2f3853": the figures of the withdrawal preview
kit::Color previewText();       // "313030": the withdrawal preview's words
// --- trading ------------------------------------------------------------------------------
kit::Color tradeGround();       // "1D1D1D": the trading screens' ground
kit::Color tradeBlack();        // "000000": a trading row's and band's ground
kit::Color gain();              // "FF4747": a profit, a rise, buying; a loan waiting for money or overdue
kit::Color loss();              // "4AFF8A": a loss, a fall, selling
kit::Color even();              // "E7E7E7": neither profit nor loss
kit::Color bookLine();          // "464646": the order book's grid
kit::Color quickBorder();       // "5A5A5A": the quick-quantity box
kit::Color keypadLine();        // 188,192,199: the stock keypad's grid
kit::Color keypadLight();       // 252,252,252: a digit key
kit::Color keypadGrey();        // 186,189,194: the switch and backspace keys
kit::Color loanRunning();       // "60B6FF": a loan raising or trading
kit::Color statusWarning();     // "dd6e01": the home header's warning state
kit::Color statusRisk();        // "ff0000": the home header's risk state
kit::Color homeButtonLine();    // "777777": along and between the home screen's two buttons
kit::Color orderWaiting();      // "60b6ff": an order still waiting to be dealt
kit::Color orderWithdrawn();    // "f1c600": an order being cancelled, cancelled or void
kit::Color orderDealt();        // "ff6c70": an order dealt in part or whole
// --- loans ----------------------------------------------------------------------------------
kit::Color quietAction();       // "313030": a dark button beside a red one ("取消订单")
kit::Color quietActionPressed(); // "5C5B5B"
kit::Color summaryLine();       // "585d6d": the hairline of a blue band between dark rows
kit::Color agreementLink();     // "60B6FF": the loan agreement's link on the smart-loan confirmation
kit::Color agreementLine();     // "585d6d": under the smart-loan confirmation's agreement
kit::Color warnLineDivider();   // "959595": above the warning-line alert's button
kit::Color detailLoss();        // "6EF59E": a loss on the position detail
kit::Color goldHighlighted();   // "ffd92a": a gold button being pressed
// --- warning and added margin ---------------------------------------------------------------
kit::Color warningReason();     // "FF7E00": why the warning screen is shown, over each section
kit::Color riskReason();        // "FF0000": why margin must be added, over each section
kit::Color dueSoon();           // "df7e00": a loan's days left when fewer than four
kit::Color dueLater();          // "2f3853": a loan's days left otherwise
kit::Color cellHairline();      // "c6c6c6": under a loan row and a suspended-stock row

// --- overlays --------------------------------------------------------------------------
kit::Color alertBackdrop();     // 30,30,30 at 0.5: behind a modal alert
kit::Color promptBackdrop();    // black at 0.4: behind a password prompt

}  // namespace Palette

// Fonts by role. Sizes on the 750-point design grid scale with the screen width.
namespace Fonts {

// The application's typeface at a design-grid size.
kit::Font grid(double units);
kit::Font input();        // 30: what is typed in an input row
kit::Font alertTitle();   // 34
kit::Font alertBody();    // 28
kit::Font alertButton();  // 32: alert buttons, prompt titles
kit::Font passwordDot();  // 36: the dot in a password box
kit::Font barButton();    // system 15: a titled bar button
kit::Font barTitle();     // bold system 18: the bar's title

}  // namespace Fonts
