#!/usr/bin/python3
"""Writes resources/Cities.json and resources/HotCities.json.

Run once when the data should move on; the output is committed.

Sources, both Debian packages (apt-get install python3-phonenumbers
golang-github-mozillazg-go-pinyin-dev):
  - python3-phonenumbers: libphonenumber's Chinese geocoding table names every
    province and prefecture of the mainland as "<province><prefecture>" (Apache-2.0).
    No Debian package carries the official division list, so the few changes the
    table has not caught up with are amended below, each with its year.
  - golang-github-mozillazg-go-pinyin-dev: the readings of every Han character, from
    Unihan (MIT). A character's first reading is taken, except where a place name
    reads it otherwise (READINGS).
"""
import json
import os
import re
import sys
import unicodedata

PINYIN_DICT = "/usr/share/gocode/src/github.com/mozillazg/go-pinyin/pinyin_dict.go"
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")

PROVINCES = [
    "北京市", "天津市", "河北省", "山西省", "内蒙古自治区", "辽宁省", "吉林省", "黑龙江省",
    "上海市", "江苏省", "浙江省", "安徽省", "福建省", "江西省", "山东省", "河南省", "湖北省",
    "湖南省", "广东省", "广西壮族自治区", "海南省", "重庆市", "四川省", "贵州省", "云南省",
    "西藏自治区", "陕西省", "甘肃省", "青海省", "宁夏回族自治区", "新疆维吾尔自治区",
]
# How the geocoding table writes the autonomous regions.
SHORT_PROVINCE = {"内蒙古": "内蒙古自治区", "广西": "广西壮族自治区", "西藏": "西藏自治区",
                  "宁夏": "宁夏回族自治区", "新疆": "新疆维吾尔自治区"}
MUNICIPALITIES = {"北京市", "天津市", "上海市", "重庆市"}
# Prefecture-level divisions of each province as of 2023, to check the result against.
EXPECTED = {
    "河北省": 11, "山西省": 11, "内蒙古自治区": 12, "辽宁省": 14, "吉林省": 9, "黑龙江省": 13,
    "江苏省": 13, "浙江省": 11, "安徽省": 16, "福建省": 9, "江西省": 11, "山东省": 16,
    "河南省": 17, "湖北省": 13, "湖南省": 14, "广东省": 21, "广西壮族自治区": 14, "海南省": 4,
    "四川省": 21, "贵州省": 9, "云南省": 16, "西藏自治区": 7, "陕西省": 10, "甘肃省": 14,
    "青海省": 8, "宁夏回族自治区": 5, "新疆维吾尔自治区": 14,
}
RENAMED = {
    "襄樊市": "襄阳市",      # 2010
    "毕节地区": "毕节市",    # 2011
    "铜仁地区": "铜仁市",    # 2011
    "海东地区": "海东市",    # 2013
    "日喀则地区": "日喀则市",  # 2014
    "昌都地区": "昌都市",    # 2014
    "林芝地区": "林芝市",    # 2015
    "吐鲁番地区": "吐鲁番市",  # 2015
    "山南地区": "山南市",    # 2016
    "哈密地区": "哈密市",    # 2016
    "那曲地区": "那曲市",    # 2017
}
DROPPED = {"巢湖市",   # split between Hefei and Wuhu, 2011
           "莱芜市"}   # merged into Jinan, 2019
ADDED = [("海南省", "三亚市"), ("海南省", "三沙市"),  # 2012
         ("海南省", "儋州市")]                        # 2015
# County-level towns the table lists beside the prefectures.
NOT_PREFECTURES = {"仙桃市", "潜江市", "神农架林区", "石河子市", "索县"}

# Place-name readings of characters whose first dictionary reading is another,
# and of the one name that reads a character unlike its neighbours (六盘水 liu, 六安 lu).
READINGS = {"长": "chang", "都": "du", "勒": "le", "什": "shi", "厦": "xia", "蚌": "beng",
            "佛": "fo", "重": "chong"}
NAME_READINGS = {"六安": ["lu", "an"]}
ETHNIC = ["蒙古族", "藏族", "回族", "苗族", "侗族", "布依族", "土家族", "彝族", "白族", "傣族",
          "景颇族", "傈僳族", "壮族", "哈尼族", "朝鲜族", "羌族", "哈萨克", "柯尔克孜", "蒙古"]
HOT = ["北京市", "上海市", "广州市", "深圳市", "杭州市", "南京市", "天津市", "重庆市",
       "成都市", "武汉市", "西安市", "苏州市", "长沙市", "郑州市", "青岛市", "厦门市"]


def load_readings():
    table = {}
    with open(PINYIN_DICT, encoding="utf-8") as f:
        for m in re.finditer(r'0x([0-9A-F]+): "([^"]+)"', f.read()):
            table[chr(int(m.group(1), 16))] = m.group(2).split(",")[0]
    return table


def toneless(syllable):
    # ü is typed as v.
    plain = unicodedata.normalize("NFD", syllable).replace("u\u0308", "v")
    return "".join(c for c in plain if unicodedata.category(c) != "Mn").lower()


def base_name(name):
    """The part of a prefecture's name people type: 延边朝鲜族自治州 -> 延边."""
    if name.endswith("自治州"):
        stem = name[: -len("自治州")]
        changed = True
        while changed:
            changed = False
            for e in ETHNIC:
                if stem.endswith(e) and len(stem) > len(e):
                    stem, changed = stem[: -len(e)], True
        return stem
    for suffix in ("地区", "市", "盟"):
        if name.endswith(suffix) and len(name) > len(suffix) + 1:
            return name[: -len(suffix)]
    return name


def spell(name, readings):
    base = base_name(name)
    if base in NAME_READINGS:
        syllables = NAME_READINGS[base]
        return "".join(syllables), "".join(x[0] for x in syllables)
    syllables = []
    for ch in base:
        if ch in READINGS:
            syllables.append(READINGS[ch])
        elif ch in readings:
            syllables.append(toneless(readings[ch]))
        else:
            sys.exit(f"no reading for {ch} in {name}")
    return "".join(syllables), "".join(s[0] for s in syllables)


def geocoded_prefectures():
    from phonenumbers.geodata import GEOCODE_DATA
    seen = set()
    for key, names in GEOCODE_DATA.items():
        text = names.get("zh") if key.startswith("86") else None
        if not text or "、" in text:
            continue
        if text == "天津":
            text = "天津市"
        if text in MUNICIPALITIES:
            seen.add((text, text))
            continue
        for short, full in list(SHORT_PROVINCE.items()) + [(p, p) for p in PROVINCES]:
            if text.startswith(short) and len(text) > len(short):
                seen.add((full, text[len(short):]))
                break
        else:
            sys.exit(f"unknown province in {text}")
    return seen


def main():
    readings = load_readings()
    pairs = set()
    for province, name in geocoded_prefectures():
        name = RENAMED.get(name, name)
        if name in DROPPED or name in NOT_PREFECTURES:
            continue
        pairs.add((province, name))
    pairs.update(ADDED)

    counts = {}
    for province, _ in pairs:
        counts[province] = counts.get(province, 0) + 1
    for province, n in EXPECTED.items():
        if counts.get(province) != n:
            sys.exit(f"{province}: {counts.get(province)} prefectures, expected {n}")

    cities = []
    for province, name in pairs:
        full, short = spell(name, readings)
        cities.append({"name": name, "firstLetter": full[0].upper(), "provinceName": province,
                       "spellFull": full, "spellShort": short})
    cities.sort(key=lambda c: (c["spellFull"], PROVINCES.index(c["provinceName"]), c["name"]))

    sections = []
    for city in cities:
        if not sections or city["firstLetter"] not in sections[-1]:
            sections.append({city["firstLetter"]: []})
        sections[-1][city["firstLetter"]].append(city)
    by_name = {c["name"]: c for c in cities}
    hot = [by_name[n] for n in HOT]

    def write(name, value):
        with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
            json.dump(value, f, ensure_ascii=False, indent=1)
            f.write("\n")

    write("Cities.json", {"cities": sections})
    write("HotCities.json", hot)
    print(f"{len(cities)} cities in {len(sections)} sections, {len(hot)} hot")


if __name__ == "__main__":
    main()
