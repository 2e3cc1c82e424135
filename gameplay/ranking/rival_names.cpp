/*
 * Holds the built-in rival names as a constant table, grouped by origin and gender.
 * RandomAINameManager::BuiltInPool joins the groups in the order written here, and each manager
 * shuffles its own copy of the result. The male groups give 127 entries and the female groups 126,
 * so before shuffling the female names start at index 127. Names can be added or removed without
 * touching the dealing code, which wraps at the list's actual size, but the totals quoted in
 * comments must then be updated.
 */
#include "gameplay/ranking/rival_names.h"

namespace PlumekGameplay {

// A few names belong to both lists they could stand in (Jordan, Shadow, Phoenix): the pool
// holds 253 entries of 250 distinct names.
const std::vector<RivalNameGroup>& RivalNameGroups() {
  // Built on the first call and kept for the rest of the program, so callers can hold the
  // reference. A name listed in two groups stays two separate entries, because joining the groups
  // removes no duplicates: Jordan ends both English lists and can be dealt twice in one round. The
  // names in other scripts must reach the program as UTF-8, because Ranking::CompareNames decodes
  // names that way when it breaks ties.
  static const std::vector<RivalNameGroup> s_groups{
      {"common English male given names",
       {"James",   "John",     "Robert",  "Michael",  "William",  "David",       "Richard", "Joseph",
        "Thomas",  "Charles",  "Daniel",  "Matthew",  "Anthony",  "Mark",        "Donald",  "Steven",
        "Paul",    "Andrew",   "Joshua",  "Kenneth",  "Kevin",    "Brian",       "George",  "Timothy",
        "Ronald",  "Edward",   "Jason",   "Jeffrey",  "Ryan",     "Jacob",       "Gary",    "Nicholas",
        "Eric",    "Jonathan", "Stephen", "Larry",    "Justin",   "Scott",       "Brandon", "Benjamin",
        "Samuel",  "Gregory",  "Alexander", "Frank",  "Patrick",  "Raymond",     "Jack",    "Dennis",
        "Jerry",   "Tyler",    "Aaron",   "Henry",    "Adam",     "Douglas",     "Nathan",  "Peter",
        "Zachary", "Kyle",     "Noah",    "Ethan",    "Christopher", "Jordan"}},
      {"Chinese male names in Han characters",
       {"王伟", "李强", "张磊", "刘洋", "陈杰", "杨勇", "赵军", "黄涛", "周斌", "吴浩",
        "徐明", "孙鹏", "马超", "朱辉", "胡刚", "郭峰", "何亮", "高翔", "林凯", "罗志强"}},
      {"Japanese male given names in hiragana",
       {"はると", "そうた", "ゆうと", "はやと", "りく", "たくみ", "ゆうき", "かいと", "しょう", "だいき", "けんた"}},
      {"Korean male given names in Hangul", {"민준", "서준", "도윤", "예준", "시우", "하준", "주원", "지호", "지후", "준서"}},
      {"male-sounding gamer handles",
       {"Blade", "Ghost",   "Viper",    "Shadow",  "Phoenix", "Reaper", "Titan",  "Raptor",
        "Hunter", "Striker", "Falcon",  "Cobra",   "Maverick", "Thunder", "Wolf",  "Razor",
        "Venom", "Havoc",   "Rogue",    "Sniper",  "Bullet",  "Jaguar", "Spartan", "Tank"}},
      {"common English female given names",
       {"Mary",     "Patricia", "Jennifer",  "Linda",   "Elizabeth", "Barbara", "Susan",    "Jessica",
        "Sarah",    "Karen",    "Lisa",      "Nancy",   "Betty",     "Margaret", "Sandra",  "Ashley",
        "Kimberly", "Emily",    "Donna",     "Michelle", "Carol",    "Amanda",  "Dorothy",  "Melissa",
        "Deborah",  "Stephanie", "Rebecca",  "Sharon",  "Laura",     "Cynthia", "Kathleen", "Amy",
        "Angela",   "Shirley",  "Anna",      "Brenda",  "Pamela",    "Emma",    "Nicole",   "Helen",
        "Samantha", "Katherine", "Christine", "Debra",  "Rachel",    "Carolyn", "Janet",    "Catherine",
        "Maria",    "Heather",  "Diane",     "Ruth",    "Julie",     "Olivia",  "Joyce",    "Virginia",
        "Victoria", "Kelly",    "Lauren",    "Zoe",     "Jordan"}},
      {"Chinese female names in Han characters",
       {"王芳", "李娜", "张敏", "刘静", "陈丽", "杨艳", "赵娟", "黄霞", "周婷", "吴雪",
        "徐慧", "孙洁", "马琳", "朱颖", "胡倩", "郭瑶", "何梅", "高玲", "林雅", "罗晓燕"}},
      {"Japanese female given names in hiragana",
       {"ゆい", "さくら", "はな", "あおい", "ひな", "めい", "りこ", "ゆな", "みお", "さき", "ことね"}},
      {"Korean female given names in Hangul", {"서연", "서윤", "지우", "하은", "하윤", "민서", "지유", "윤서", "채원", "수아"}},
      {"female-sounding gamer handles",
       {"Luna",  "Shadow", "Snowflake", "Phoenix", "Angel",  "Storm",  "Raven",    "Kitty",
        "Star",  "Pixie",  "Siren",     "Nova",    "Blossom", "Mystic", "Aurora",  "Vixen",
        "Candy", "Frost",  "Ivy",       "Echo",    "Jade",   "Misty",  "Sapphire", "Bunny"}},
  };
  return s_groups;
}

}  // namespace PlumekGameplay
