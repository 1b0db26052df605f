/*
 * Builds and fills the signed-in home header: a title, the total asset amount, the floating profit
 * line, a rate box, and a status pill hidden until the account status calls for it. The factory
 * creates the view and builds its subviews in one step. The two model setters then restyle those
 * subviews, and layoutSubviews places them on a 750-unit-wide design grid. The profit setter picks
 * one profit color, which the profit line, the rate box text and the rate box border all share.
 * Tapping the pill goes through seeDetail to the weakly held delegate, and only while that
 * delegate is alive.
 */
#include "home/MVHomeHeaderView.h"

#include "app/Palette.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "kit/foundation/Decimal.h"
#include "kit/foundation/Values.h"
#include "kit/ui/AttributedString.h"
#include "kit/ui/Image.h"
#include "kit/ui/Screen.h"

namespace {

// The profit line's label ("浮盈" and two spaces) stays quiet whatever the sign.
constexpr const char* kProfitPrefix = "浮盈  ";
// Length of the prefix in characters (two Chinese characters and two spaces). It is the range
// recolored to the hint color, so it must change whenever kProfitPrefix does.
constexpr std::size_t kProfitPrefixLength = 4;

// The total's font shrinks as its whole part grows.
double totalFontUnits(const kit::Decimal& total) {
    // Only the magnitude counts, so a loss is sized like a gain: -12,345,678 becomes 12,345,678,
    // which exceeds 9,999,999 and gets 90 units. The bounds are strict, so exactly 999,999 still
    // gets the full 110 that awakeFromNib starts with.
    const kit::Decimal size = total.isNegative() ? -total : total;
    if (size > kit::Decimal(99999999)) return 83;
    if (size > kit::Decimal(9999999)) return 90;
    if (size > kit::Decimal(999999)) return 98;
    return 110;
}

// One status the pill can show: the userAccountStatus code it matches, a function returning its
// color (called each time it is used), the button title and the image name. The titles end in the
// words that seeDetailStatus in the home controller matches to choose a screen.
struct StatusLook {
    long long code;
    kit::Color (*color)();
    const char* title;
    const char* image;
};

// Holds only codes 1 and 2. A nonzero code missing here leaves the pill as the last match left it.
const StatusLook kStatusLooks[] = {
    {1, Palette::statusWarning, "  预警", "home_warning"},
    {2, Palette::statusRisk, "  风险", "home_risk"},
};

}  // namespace

// Build the header through this factory: the subviews exist only after awakeFromNib, and both
// setters dereference them.
std::shared_ptr<MVHomeHeaderView> MVHomeHeaderView::homeHeaderView() {
    auto view = std::make_shared<MVHomeHeaderView>();
    view->awakeFromNib();
    return view;
}

void MVHomeHeaderView::awakeFromNib() {
    setBackgroundColor(kit::Color::clear());
    titleLabel_ = std::make_shared<kit::Label>();
    titleLabel_->setText("总资产（元）");
    titleLabel_->setTextColor(Palette::hint());
    amountLabel_ = std::make_shared<kit::Label>();
    amountLabel_->setText("0.00");
    amountLabel_->setTextColor(kit::Color::white());
    profitLabel_ = std::make_shared<kit::Label>();
    // Starts with the same prefix that setUserIndexAssetModel rebuilds, so the first real value
    // arrives in the same shape.
    profitLabel_->setText(std::string(kProfitPrefix) + "0.00");
    profitLabel_->setTextColor(Palette::hint());
    levelLabel_ = std::make_shared<kit::Label>();
    // The leading space matches the zero-profit text, where it takes the place of a sign.
    levelLabel_->setText(" 0.00%");
    levelLabel_->setTextColor(kit::Color::white());
    for (const auto& label : {titleLabel_, amountLabel_, profitLabel_, levelLabel_}) {
        label->setTextAlignment(kit::TextAlignment::Center);
        addSubview(label);
    }
    titleLabel_->setFont(Fonts::grid(36));
    profitLabel_->setFont(Fonts::grid(36));
    levelLabel_->setFont(Fonts::grid(36));
    // 110 is also the size totalFontUnits gives any amount up to 999,999.
    amountLabel_->setFont(Fonts::grid(110));

    statusView_ = std::make_shared<kit::View>();
    statusView_->setBackgroundColor(kit::Color::black());
    statusView_->setBorderWidth(0.5);
    // Stays hidden until setUserIndexModel receives a nonzero code that kStatusLooks lists.
    statusView_->setHidden(true);
    statusBtn_ = std::make_shared<kit::Button>();
    statusBtn_->setTitleFont(Fonts::grid(36));
    statusBtn_->setTitleColor(kit::Color::white(), kit::ControlStateNormal);
    statusBtn_->setAccessibilityIdentifier("homeStatus");
    // The button is the header's own.
    statusBtn_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { seeDetail(); });
    statusView_->addSubview(statusBtn_);
    addSubview(statusView_);

    deviderLine_ = std::make_shared<kit::View>();
    deviderLine_->setBackgroundColor(kit::Color::white());
    addSubview(deviderLine_);
}

void MVHomeHeaderView::setUserIndexModel(const MVUserIndexModel& model) {
    userIndexModel_ = model;
    // Zero hides the pill and returns before kStatusLooks is searched; the stored model is updated
    // either way.
    const long long code = kit::integerValue(model.userAccountStatus);
    if (code == 0) {
        statusView_->setHidden(true);
        return;
    }
    // The loop does not stop at a match, but the codes in kStatusLooks are distinct, so at most
    // one entry applies. The pill's border and the button share the entry's color, so the black
    // pill shows a thin colored ring around a colored button.
    for (const auto& look : kStatusLooks) {
        if (look.code != code) continue;
        statusView_->setHidden(false);
        statusView_->setBorderColor(look.color());
        statusBtn_->setBackgroundColor(look.color());
        statusBtn_->setTitle(std::string(look.title), kit::ControlStateNormal);
        statusBtn_->setImage(kit::Image::named(look.image), kit::ControlStateNormal);
    }
}

void MVHomeHeaderView::setUserIndexAssetModel(const MVUserIndexAssetModel& model) {
    userIndexAssetModel_ = model;
    // The font is picked before setAmount writes the text. A total of 150,000,000 exceeds
    // 99,999,999 and gets 83 units.
    amountLabel_->setFont(Fonts::grid(totalFontUnits(kit::Decimal::parse(model.totalAsset))));
    setAmount(*amountLabel_, model.totalAsset);

    const kit::Decimal profit = kit::Decimal::parse(model.profitMoney);
    // The rate arrives as a fraction: 0.0345 times 100, printed with two decimals, gives "3.45".
    const std::string rate = (kit::Decimal::parse(model.profitRate) * kit::Decimal(100)).toString(2);
    // Built from the value each time: prefixing the label's own text would
    // stack "浮盈" on every refresh that brings no profit.
    std::string line = kProfitPrefix;
    // The sign of the profit, not of the rate, chooses the color and whether a "+" is written.
    // Profit 120.5 with rate 0.0345 gives "+3.45%" in the gain color.
    if (profit > kit::Decimal()) {
        profitColor_ = Palette::gain();
        line += "+";
        levelLabel_->setText("+" + rate + "%");
    } else if (profit < kit::Decimal()) {
        profitColor_ = Palette::loss();
        levelLabel_->setText(rate + "%");
    } else {
        profitColor_ = kit::Color::white();
        levelLabel_->setText(" " + rate + "%");
    }
    line += labelAmountText(model.profitMoney);
    // The whole line first takes profitColor_; the prefix range is then set back to the hint
    // color.
    kit::AttributedString text(line, profitLabel_->font(), profitColor_);
    text.setColor(Palette::hint(), {0, kProfitPrefixLength});
    profitLabel_->setAttributedText(std::move(text));
    levelLabel_->setTextColor(profitColor_);
    levelLabel_->setBorderColor(profitColor_);
    // Layout sizes the rate box from its text, so a new rate needs a new layout pass.
    setNeedsLayout();
}

void MVHomeHeaderView::seeDetail() {
    // Does nothing once the delegate is gone. The delegate reads the button's title to decide what
    // to show.
    if (auto delegate = delegate_.lock()) delegate->seeDetailStatus(*statusBtn_);
}

void MVHomeHeaderView::layoutSubviews() {
    kit::View::layoutSubviews();
    setScaleFrame6(titleLabel_, {0, 152, 750, 42});
    setScaleFrame6(amountLabel_, {30, 218, 690, 100});
    setScaleFrame6(profitLabel_, {0, 370, 750, 42});
    // The pill is 226x72 units at the top right. Its corner radius of 36 is half its height, so
    // both ends are fully round.
    setScaleFrame6(statusView_, {560, 0, 226, 72});
    statusView_->setCornerRadius(scaleHeight6(36));
    // The button sits 5 units inside the pill on each side (216x62) and is rounded by half its
    // 62-unit height.
    setScaleFrame6(statusBtn_, {5, 5, 216, 62});
    statusBtn_->setCornerRadius(scaleHeight6(31));
    const double shift = scaleWidth6(45);
    // Moves the image and title 45 units to the left inside the button.
    statusBtn_->setContentEdgeInsets({0, -shift, 0, shift});
    // 390 units wide starting at 180, so it is centered on the 750-unit width; it is drawn 0.5
    // points high.
    deviderLine_->setFrame({scaleWidth6(180), scaleHeight6(344), scaleWidth6(390), 0.5});

    const double boxHeight = scaleHeight6(60);
    // The box hugs the rate text plus 10 points and is centered on the screen width. It grows and
    // shrinks with texts such as "+3.45%" or "-12.00%".
    const double boxWidth = levelLabel_->sizeThatFits({0, boxHeight}).width + 10;
    levelLabel_->setFrame({(kit::Screen::size().width - boxWidth) / 2, scaleHeight6(430), boxWidth, boxHeight});
    levelLabel_->setBorderWidth(0.5);
    levelLabel_->setCornerRadius(5);
}
