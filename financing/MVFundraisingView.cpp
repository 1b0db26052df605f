/*
 * Builds the body of the screen that ends a loan or renewal request. A private constructor makes
 * the picture, title, number and amount labels and the finish button; each public constructor then
 * adds its own note lines with addLine and calls settings. The layout reads lines_ to place the
 * notes, and it reads the virtual finishY to place the finish button. setLoanResultModel fills the
 * number and amount, and the renewal subclass also writes the reply's tips over the notes.
 */
#include "financing/MVFundraisingView.h"

#include "app/Palette.h"
#include "app/Service.h"
#include "app/UILabelAttribute.h"
#include "app/UIViewExtension.h"
#include "kit/ui/AttributedString.h"

namespace {

constexpr double kLineSpacing = 6;

// All labels start at font size 28 on the grid; callers restyle where needed, as the title does.
std::shared_ptr<kit::Label> makeLabel(const std::string& text, kit::Color color, kit::TextAlignment alignment) {
    auto label = std::make_shared<kit::Label>();
    label->setText(text);
    label->setTextColor(color);
    label->setFont(Fonts::grid(28));
    label->setTextAlignment(alignment);
    return label;
}

}  // namespace

// Builds everything except the note lines, so each public constructor can add its own set.
MVFundraisingView::MVFundraisingView(NoLines) {
    setBackgroundColor(Palette::headerGround());
    topView_ = std::make_shared<kit::ImageView>(kit::Image::named("fundraising_success"));
    titleLabel_ = makeLabel("配资申请成功，正在为您筹款", Palette::lightText(), kit::TextAlignment::Center);
    titleLabel_->setFont(Fonts::grid(34));
    numberLabelView_ = makeLabel("配资单号：", Palette::hint(), kit::TextAlignment::Left);
    moneyLabelView_ = makeLabel("配资金额：", Palette::hint(), kit::TextAlignment::Left);
    numberLabel_ = makeLabel("--", Palette::lightText(), kit::TextAlignment::Right);
    moneyLabel_ = makeLabel("--", Palette::headerText(), kit::TextAlignment::Right);
    finishBtn_ = std::make_shared<MVFinishBtn>();
    finishBtn_->setTitle(std::string("完成"), kit::ControlStateNormal);
    finishBtn_->setAccessibilityIdentifier("finishBtn");
    for (const auto& v : std::initializer_list<std::shared_ptr<kit::View>>{
             topView_, titleLabel_, numberLabelView_, moneyLabelView_, numberLabel_, moneyLabel_, finishBtn_})
        addSubview(v);
}

MVFundraisingView::MVFundraisingView() : MVFundraisingView(NoLines{}) {
    // Lines must be added before settings runs, because settings styles only the texts already
    // present in lines_.
    topLabel_ = addLine("筹款完成后，资金将自动划入您的交易账户，即可开始交易。", topMarkView_);
    bottomLabel_ = addLine("筹款期间可在“我的配资”中查看这笔配资的进度。", bottomMarkView_);
    settings();
}

std::shared_ptr<MVFundraisingView> MVFundraisingView::fundraisingView() { return std::make_shared<MVFundraisingView>(); }

// The mark is made through the reference so the subclass's named members, such as topMarkView_,
// point at it. The pair's place in lines_ decides which layout slot it takes.
std::shared_ptr<kit::Label> MVFundraisingView::addLine(const std::string& text, std::shared_ptr<kit::View>& mark) {
    auto label = makeLabel(text, Palette::hint(), kit::TextAlignment::Left);
    label->setNumberOfLines(0);
    mark = std::make_shared<kit::View>();
    mark->setBackgroundColor(Palette::headerText());
    addSubview(label);
    addSubview(mark);
    lines_.emplace_back(label, mark);
    return label;
}

void MVFundraisingView::settings() {
    for (const auto& [label, mark] : lines_) {
        kit::AttributedString text(label->text());
        kit::ParagraphStyle style;
        style.lineSpacing = kLineSpacing;
        text.setParagraphStyle(style);
        label->setAttributedText(std::move(text));
    }
}

void MVFundraisingView::setLoanResultModel(const MVLoanResultModel& model) {
    loanResultModel_ = model;
    // An empty id leaves the placeholder "--" in place; the amount is always passed to
    // setAmountWithYuan.
    if (!Service::whetherAnEmptyString(model.id)) numberLabel_->setText(model.id);
    setAmountWithYuan(*moneyLabel_, model.loanMoney);
}

void MVFundraisingView::layoutSubviews() {
    kit::View::layoutSubviews();
    setScaleFrame(topView_, {126, 33, 68, 68});
    setScaleFrame(titleLabel_, {0, 110, 320, 21});
    setScaleFrame(numberLabelView_, {25, 174, 135, 21});
    setScaleFrame(numberLabel_, {160, 174, 135, 21});
    setScaleFrame(moneyLabelView_, {25, 198, 135, 21});
    setScaleFrame(moneyLabel_, {160, 198, 135, 21});
    // The mark is 6 design points square, and its radius is 3 scaled by screen height against 568,
    // which is exactly 3 on a 568-high screen.
    const double radius = 3 * scaleScreenHeight() / 568;
    static constexpr double kLineY[] = {228, 274, 320};
    static constexpr double kMarkY[] = {245, 290, 336};
    // There are only three slots, so a fourth line would get no frame. The base view fills two
    // slots and the renewal view fills all three.
    for (std::size_t i = 0; i < lines_.size() && i < 3; ++i) {
        setScaleFrame(lines_[i].first, {25, kLineY[i], 270, 56});
        setScaleFrame(lines_[i].second, {12, kMarkY[i], 6, 6});
        lines_[i].second->setCornerRadius(radius);
    }
    // The button is laid out on the 750-wide grid, 30 in from each side and 690 wide. Its y comes
    // from finishY: 864 for the base view and 958 for the renewal view, which has one more line.
    setScaleFrame6(finishBtn_, {30, finishY(), 690, 101});
}

MVReloanFundView::MVReloanFundView() : MVFundraisingView(NoLines{}) {
    titleLabel_->setText("续借申请成功");
    // The order top, mid, bottom matters, because the tips replace lines_ by index.
    topLabel_ = addLine("续借申请已提交，审核通过后自动生效。", topMarkView_);
    midLabel_ = addLine("续借利息将从您的可用余额中扣除。", midMarkView_);
    bottomLabel_ = addLine("可在“我的配资”中查看续借后的还款日。", bottomMarkView_);
    settings();
}

std::shared_ptr<MVReloanFundView> MVReloanFundView::reloanFundView() { return std::make_shared<MVReloanFundView>(); }

void MVReloanFundView::setLoanResultModel(const MVLoanResultModel& model) {
    // The base sets the number and amount first; the tips then overwrite those note texts.
    MVFundraisingView::setLoanResultModel(model);
    // The tips replace the lines they stand for, as plain text; further tips are not shown.
    for (std::size_t i = 0; i < model.tips.size() && i < lines_.size(); ++i) lines_[i].first->setText(model.tips[i]);
}
