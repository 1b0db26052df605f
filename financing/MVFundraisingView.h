#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/MVFinishBtn.h"
#include "financing/MVLoanResultModel.h"
#include "kit/foundation/ClassName.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/View.h"

// The body of "开始筹款": a picture, a title, the loan's number and amount,
// two notes on what happens next and the finish button.
class MVFundraisingView : public kit::View {
public:
    MVFundraisingView();
    static std::shared_ptr<MVFundraisingView> fundraisingView();

    const MVLoanResultModel& loanResultModel() const { return loanResultModel_; }
    // Fills the number and the amount; an empty value leaves the label's own text.
    virtual void setLoanResultModel(const MVLoanResultModel& model);

    const std::shared_ptr<MVFinishBtn>& finishBtn() const { return finishBtn_; }
    const std::shared_ptr<kit::ImageView>& topView() const { return topView_; }
    const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<kit::Label>& numberLabelView() const { return numberLabelView_; }
    const std::shared_ptr<kit::Label>& moneyLabelView() const { return moneyLabelView_; }
    const std::shared_ptr<kit::Label>& numberLabel() const { return numberLabel_; }
    const std::shared_ptr<kit::Label>& moneyLabel() const { return moneyLabel_; }
    const std::shared_ptr<kit::Label>& topLabel() const { return topLabel_; }
    const std::shared_ptr<kit::Label>& bottomLabel() const { return bottomLabel_; }
    const std::shared_ptr<kit::View>& topMarkView() const { return topMarkView_; }
    const std::shared_ptr<kit::View>& bottomMarkView() const { return bottomMarkView_; }

    void layoutSubviews() override;
    KIT_CLASS_NAME(MVFundraisingView)

protected:
    // The note lines as built, top to bottom, with their texts and marks.
    std::shared_ptr<kit::Label> addLine(const std::string& text, std::shared_ptr<kit::View>& mark);
    // Gives the lines' present texts a line spacing of 6.
    void settings();
    // Design y of the note lines and of the finish button (750 grid).
    virtual double finishY() const { return 864; }

    MVLoanResultModel loanResultModel_;
    std::shared_ptr<MVFinishBtn> finishBtn_;
    std::shared_ptr<kit::ImageView> topView_;
    std::shared_ptr<kit::Label> titleLabel_;
    std::shared_ptr<kit::Label> numberLabelView_;
    std::shared_ptr<kit::Label> moneyLabelView_;
    std::shared_ptr<kit::Label> numberLabel_;
    std::shared_ptr<kit::Label> moneyLabel_;
    std::shared_ptr<kit::Label> topLabel_;
    std::shared_ptr<kit::Label> bottomLabel_;
    std::shared_ptr<kit::View> topMarkView_;
    std::shared_ptr<kit::View> bottomMarkView_;
    std::vector<std::pair<std::shared_ptr<kit::Label>, std::shared_ptr<kit::View>>> lines_;

private:
    struct NoLines {};
    explicit MVFundraisingView(NoLines);
    friend class MVReloanFundView;
};

// The renewal's body: the same with a third note line, and the renewal
// reply's tips in place of the notes.
class MVReloanFundView : public MVFundraisingView {
public:
    MVReloanFundView();
    static std::shared_ptr<MVReloanFundView> reloanFundView();

    void setLoanResultModel(const MVLoanResultModel& model) override;

    const std::shared_ptr<kit::Label>& midLabel() const { return midLabel_; }
    const std::shared_ptr<kit::View>& midMarkView() const { return midMarkView_; }

    KIT_CLASS_NAME(MVReloanFundView)

protected:
    double finishY() const override { return 958; }

private:
    std::shared_ptr<kit::Label> midLabel_;
    std::shared_ptr<kit::View> midMarkView_;
};
