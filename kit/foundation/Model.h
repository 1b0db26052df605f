#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "kit/foundation/Json.h"
#include "kit/foundation/Values.h"

// Record models whose fields are texts read from reply dictionaries.
//
//   class MVUserModel : public kit::Model<MVUserModel> {
//   public:
//       KIT_MODEL_FIELDS(MVUserModel, api_token, has_register, cell, name, nick, inviteCode)
//   };
//   auto user = MVUserModel::fromDict(reply["data"]);     // 5 -> "5", true -> "1", missing/null -> ""
//   kit::Json d = user.toDict();                           // {"api_token": "...", ...}
//   auto rows = MVUserModel::arrayFromDicts(reply["list"]);
//
// KIT_MODEL(Name, fields...) declares the whole class at once; KIT_MODEL_KEYED_FIELDS(Self,
// (member, "key"), ...) maps members whose key is not a C++ name. A model may define
// `void didMapDict(const kit::Json&)` / `void willWriteDict(kit::Json&) const` for nested records.

namespace kit {

template <class T>
struct ModelField {
    std::string_view key;
    std::string T::*member;
};

template <class T>
class Model {
public:
    static T fromDict(const Json& dict) {
        T model;
        model.setValuesFromDict(dict);
        return model;
    }

    // Every declared field from dict; a missing key or null gives ""; non-objects give all "".
    void setValuesFromDict(const Json& dict) {
        T& self = static_cast<T&>(*this);
        const bool isObject = dict.is_object();
        for (const auto& field : T::modelFields()) {
            std::string& slot = self.*field.member;
            slot.clear();
            if (!isObject) continue;
            auto it = dict.find(field.key);
            if (it == dict.end() || it->is_null()) continue;
            if (it->is_string()) slot = it->template get_ref<const std::string&>();
            else slot = textOfValue(*it);
        }
        if (isObject) self.didMapDict(dict);
    }

    Json toDict() const {
        const T& self = static_cast<const T&>(*this);
        Json out = Json::object();
        for (const auto& field : T::modelFields()) out[std::string(field.key)] = self.*field.member;
        self.willWriteDict(out);
        return out;
    }

    static std::vector<T> arrayFromDicts(const Json& array) {
        std::vector<T> out;
        if (!array.is_array()) return out;
        out.reserve(array.size());
        for (const auto& element : array) out.push_back(fromDict(element));
        return out;
    }

    static Json dictsFromArray(const std::vector<T>& models) {
        Json out = Json::array();
        for (const auto& m : models) out.push_back(m.toDict());
        return out;
    }

    void didMapDict(const Json&) {}
    void willWriteDict(Json&) const {}
};

}  // namespace kit

// A for-each over up to a few hundred macro arguments.
#define KIT_PP_PARENS ()
#define KIT_PP_EXPAND(...) KIT_PP_EXPAND4(KIT_PP_EXPAND4(KIT_PP_EXPAND4(KIT_PP_EXPAND4(__VA_ARGS__))))
#define KIT_PP_EXPAND4(...) KIT_PP_EXPAND3(KIT_PP_EXPAND3(KIT_PP_EXPAND3(KIT_PP_EXPAND3(__VA_ARGS__))))
#define KIT_PP_EXPAND3(...) KIT_PP_EXPAND2(KIT_PP_EXPAND2(KIT_PP_EXPAND2(KIT_PP_EXPAND2(__VA_ARGS__))))
#define KIT_PP_EXPAND2(...) KIT_PP_EXPAND1(KIT_PP_EXPAND1(KIT_PP_EXPAND1(KIT_PP_EXPAND1(__VA_ARGS__))))
#define KIT_PP_EXPAND1(...) __VA_ARGS__
#define KIT_PP_FOR_EACH(macro, ...) __VA_OPT__(KIT_PP_EXPAND(KIT_PP_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define KIT_PP_FOR_EACH_STEP(macro, a, ...) macro(a) __VA_OPT__(KIT_PP_FOR_EACH_AGAIN KIT_PP_PARENS(macro, __VA_ARGS__))
#define KIT_PP_FOR_EACH_AGAIN() KIT_PP_FOR_EACH_STEP

#define KIT_MODEL_DECLARE_(f) std::string f;
#define KIT_MODEL_ENTRY_(f) ::kit::ModelField<KitModelSelf_>{#f, &KitModelSelf_::f},
#define KIT_MODEL_KDECLARE_(pair) KIT_MODEL_KDECLARE_I_ pair
#define KIT_MODEL_KDECLARE_I_(m, k) std::string m;
#define KIT_MODEL_KENTRY_(pair) KIT_MODEL_KENTRY_I_ pair
#define KIT_MODEL_KENTRY_I_(m, k) ::kit::ModelField<KitModelSelf_>{k, &KitModelSelf_::m},

// Declares std::string members named after the keys, and the field table.
#define KIT_MODEL_FIELDS(Self, ...)                                                        \
    KIT_PP_FOR_EACH(KIT_MODEL_DECLARE_, __VA_ARGS__)                                       \
    static const auto& modelFields() {                                                     \
        using KitModelSelf_ = Self;                                                        \
        static const ::kit::ModelField<Self> fields[] = {                                  \
            KIT_PP_FOR_EACH(KIT_MODEL_ENTRY_, __VA_ARGS__)};                               \
        return fields;                                                                     \
    }

// As KIT_MODEL_FIELDS, with (member, "key") pairs.
#define KIT_MODEL_KEYED_FIELDS(Self, ...)                                                  \
    KIT_PP_FOR_EACH(KIT_MODEL_KDECLARE_, __VA_ARGS__)                                      \
    static const auto& modelFields() {                                                     \
        using KitModelSelf_ = Self;                                                        \
        static const ::kit::ModelField<Self> fields[] = {                                  \
            KIT_PP_FOR_EACH(KIT_MODEL_KENTRY_, __VA_ARGS__)};                              \
        return fields;                                                                     \
    }

// A whole model class with only text fields.
#define KIT_MODEL(Name, ...)                                                               \
    class Name : public ::kit::Model<Name> {                                               \
    public:                                                                                \
        KIT_MODEL_FIELDS(Name, __VA_ARGS__)                                                \
    }
