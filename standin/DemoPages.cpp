/*
 * Serves the app's fixed web pages and builds its loan agreement page. A static table maps each
 * path to a title, a body and optional extra head markup. page() wraps each entry into a complete
 * UTF-8 HTML document, escaping only the title. registerDemoPages() renders every entry once and
 * binds it to a GET route on the StubServer. demoLoanAgreement() builds a page on each call from
 * the terms it is given, and demoPageTitle() reads titles from the same table.
 */
#include "standin/DemoPages.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace standin {

namespace {

// Replaces the five HTML-special characters with entities and copies every other byte unchanged,
// so multi-byte UTF-8 text passes through intact. For example, "a<b & 'c'" becomes "a&lt;b &amp;
// &#39;c&#39;".
std::string escapeHtml(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

// Only the title is escaped. The body and head are inserted as they are, so callers must pass
// markup that is already valid. The head defaults to empty and is placed after the title, inside
// <head>.
std::string page(const std::string& title, const std::string& body, const std::string& head = {}) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>" + escapeHtml(title) + "</title>" + head +
           "</head>\n<body style=\"background-color:#FFFFFF\">\n" + body + "\n</body></html>\n";
}

// One entry of the page table. head is extra markup for <head>, and it is empty for every entry
// except the bank-transfer page, which carries its script there.
struct Page {
    std::string title;
    std::string body;
    std::string head;
};

// The table is built on first use as a function-local static and returned by reference, so every
// caller sees the same map. Keys include the "mobile/" prefix. Links between pages are relative,
// such as "recharge_by_bank.html", so they resolve inside that same directory. The bank-transfer
// page inserts kDemoBankAccount twice, in the visible list and in the script's copy message, so
// the number shown and the number copied always match.
const std::map<std::string, Page>& pages() {
    static const std::map<std::string, Page> all = {
        {"mobile/software_permission_agreement.html",
         {"软件许可使用协议",
          "<h2>软件许可使用协议</h2>"
          "<p>欢迎使用本软件。安装、注册或使用本软件，即表示您已阅读并同意本协议的全部内容。</p>"
          "<h3>一、许可范围</h3>"
          "<p>我们授予您一项个人的、不可转让的、非独占的使用许可，仅供您在自己的设备上使用。</p>"
          "<h3>二、账户与安全</h3>"
          "<ul><li>您应妥善保管手机号、短信验证码和交易密码。</li>"
          "<li>因您保管不善造成的损失由您自行承担。</li>"
          "<li>发现账户异常时，请立即联系客服。</li></ul>"
          "<h3>三、个人信息</h3>"
          "<p>我们只在提供服务所必需的范围内收集和使用您的信息。</p>"
          "<h3>四、资金</h3>"
          "<p>充值方式见<a href=\"recharge_by_bank.html\">通过银行转账充值</a>，"
          "提现费用见<a href=\"about_withdraw_charge.html\">关于提现手续费</a>。</p>"
          "<h3>五、协议变更</h3>"
          "<p>协议内容更新后将在本页面公布，继续使用即视为接受更新后的协议。</p>",
          {}}},
        {"mobile/recharge_by_alipay.html",
         {"通过支付宝转账充值",
          "<h2>通过支付宝转账充值</h2>"
          "<ol><li>打开支付宝，选择“转账到银行卡”。</li>"
          "<li>填写<a href=\"recharge_by_bank.html\">收款账户</a>信息和充值金额。</li>"
          "<li>附言中填写您的注册手机号。</li></ol>"
          "<p>转账成功后，资金一般在两小时内计入钱包。</p>",
          {}}},
        {"mobile/recharge_by_bank.html",
         {"通过银行转账充值",
          "<h2>通过银行转账充值</h2>"
          "<p>在网上银行或银行柜台向下面的收款账户转账，到账后金额自动计入您的钱包。</p>"
          "<ul><li>户名：马沃特科技（示例）有限公司</li>"
          "<li>开户行：示例银行上海分行</li>"
          "<li>账号：" + std::string(kDemoBankAccount) + "</li></ul>"
          "<p><a href=\"app://callobjc_bankAccount/\">复制收款账号</a></p>"
          "<h3>注意事项</h3>"
          "<ol><li>请使用本人名下的银行卡转账，并在附言中填写注册手机号。</li>"
          "<li>工作日 9:00 至 17:00 的转账一般在两小时内到账。</li>"
          "<li>如有疑问，请拨打客服电话 400-000-0000。</li></ol>",
          "<script>\n"
          "var ground = {\n"
          "  calls: { bankAccount: { method: 'copy', arg: { message: '" + std::string(kDemoBankAccount) + "' } } },\n"
          "  getArgs: function (id) {\n"
          "    var call = this.calls[id];\n"
          "    return call ? JSON.stringify(call) : '';\n"
          "  }\n"
          "};\n"
          "</script>"}},
        {"mobile/about_withdraw_charge.html",
         {"关于提现手续费",
          "<h2>关于提现手续费</h2>"
          "<h3>1.为什么要收取手续费？</h3>"
          "<p>Marvolt承担着用户通过第三方支付通道充值、提现所产生的手续费及转账的大部分成本。"
          "为避免部分用户恶意频繁充值提现给Marvolt造成不必要的负担，我们会对超出免费提现额度的提现金额收取0.3%的手续费。</p>"
          "<h3>2.什么是免费提现额度？</h3>"
          "<p>为了尽可能为用户提供免费服务，Marvolt规定：免费提现额度=保证金金额 X 2</p>"
          "<p>提现金额不超过免费提现额度时不收取手续费。用户每次进行新的配资，充值更多保证金，免费提现额度都会随之提高。</p>"
          "<h3>3.手续费如何扣除？</h3>"
          "<p>手续费从可用余额中另行扣除，提现金额全额到账；可用余额不足以支付手续费时，不足部分从提现金额中扣除。</p>"
          "<ul><li>单笔提现不超过50000元，单日提现不超过200000元。</li>"
          "<li>提现申请经审核后付款，预计1-3个工作日到账。</li></ul>",
          {}}},
        {"mobile/super_partner.html",
         {"规则说明",
          "<h2>超级合伙人规则说明</h2>"
          "<p>邀请好友注册并完成配资，您即可获得好友所付利息的一部分作为佣金。</p>"
          "<ol><li>好友注册时填写您的邀请码，即成为您邀请的好友。</li>"
          "<li>佣金按日结算，次日计入您的钱包。</li>"
          "<li>佣金比例以页面公布为准，我们保留调整规则的权利。</li></ol>",
          {}}},
        {"mobile/guide_recharge.html",
         {"随充随配-帮助",
          "<h2>什么是随充随配</h2>"
          "<p>先充值保证金，再按所选倍数获得配资额度，充多少配多少。</p>"
          "<h3>操作步骤</h3>"
          "<ol><li>选择配资倍数和期限。</li><li>充值保证金。</li><li>确认后资金进入交易账户。</li></ol>",
          {}}},
        {"mobile/guide_pay.html",
         {"智能增配-帮助",
          "<h2>什么是智能增配</h2>"
          "<p>在原有配资基础上追加配资额度，无需重新开户，新增资金即时可用。</p>"
          "<ul><li>增配额度与原配资同时到期。</li><li>利息按增配金额和剩余天数计算。</li></ul>",
          {}}},
        {"mobile/guide_supplement_earnest.html",
         {"补充保证金-帮助",
          "<h2>为什么要补充保证金</h2>"
          "<p>当账户资产接近警戒线时，补充保证金可以降低平仓风险。</p>"
          "<ul><li>补充的保证金即时计入交易账户。</li><li>补充后警戒线和平仓线不变。</li></ul>",
          {}}},
        {"mobile/stock_buy_rules.html",
         {"股票购买规则",
          "<h2>股票购买规则</h2>"
          "<ol><li>买入数量须为 100 股的整数倍。</li>"
          "<li>不得买入 ST 股票和当日上市的新股。</li>"
          "<li>单只股票持仓不得超过总资产的一定比例。</li>"
          "<li>账户资产低于警戒线时，只能卖出不能买入。</li></ol>",
          {}}},
    };
    // std::map keeps its keys sorted, so the pages are iterated, and therefore registered, in
    // alphabetical order of path.
    return all;
}

// Builds the agreement body around a list of its terms. With no terms, the list is an empty
// <ul></ul>.
std::string protocolBody(const std::vector<std::pair<std::string, std::string>>& terms) {
    std::string list;
    // The name is inserted raw and the value is escaped, joined by a full-width colon. For
    // example, {"期限", "10天"} becomes "<li>期限：10天</li>".
    for (const auto& [name, value] : terms) list += "<li>" + name + "：" + escapeHtml(value) + "</li>";
    return "<h2>委托操盘协议</h2>"
           "<p>甲方（投资人）委托乙方（操盘人）在约定的期限内，使用甲方提供的资金进行股票交易。</p>"
           "<h3>协议要素</h3><ul>" + list + "</ul>"
           "<h3>双方约定</h3>"
           "<ol><li>乙方应遵守股票购买规则，不得买入禁止交易的股票。</li>"
           "<li>账户资产触及平仓线时，甲方有权平仓。</li>"
           "<li>到期后乙方可申请续期或结束操盘。</li></ol>";
}

// Wraps a full document into an HTML reply. Every page the file serves goes through this helper.
StubReply html(const std::string& title, const std::string& body, const std::string& head = {}) {
    return StubReply::html(page(title, body, head));
}

}  // namespace

// Each page is rendered once, here, so its route always returns the same fixed reply. The routes
// match exact paths only.
void registerDemoPages(StubServer& server) {
    for (const auto& [path, p] : pages()) server.route("GET", path, html(p.title, p.body, p.head));
}

// Unlike the registered pages, this page is rebuilt on every call from the terms passed in, under
// a fixed title.
StubReply demoLoanAgreement(const std::vector<std::pair<std::string, std::string>>& terms) {
    return html("委托操盘协议", protocolBody(terms));
}

// The path must match a table key exactly, including "mobile/". Any other path gives an empty
// string.
std::string demoPageTitle(const std::string& path) {
    auto it = pages().find(path);
    return it == pages().end() ? std::string() : it->second.title;
}

}  // namespace standin
