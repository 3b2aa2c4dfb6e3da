// The entries of the message catalogue: every text the game shows after the
// language choice, named by what it is. An entry has one text per language.
//
// A text that the screen follows with a number (a level, a score, a
// percentage) stops where the number goes; the screen writes the pieces one
// after another. Leading and trailing blanks are part of a text.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tw {

// Texts of one line.
enum class Message : std::uint16_t {
  // Start-up, main menu, help and background failure screen, score list.
  NamePrompt,
  MenuTitle,
  MenuHomeMarket,  // the nine menu items, "1. Home market" to "9. Quit = ESC"
  MenuDelayedReaction,
  MenuForeignInfluence,
  MenuConjuncturalWaves,
  MenuHelp,
  MenuBackground,
  MenuScoreList,
  MenuSettings,
  MenuQuit,
  MenuPromptLine1,
  MenuPromptLine2,  // the current level follows it
  MenuRangeMessage,
  HelpFailureLine1,
  HelpFailureLine2,
  BackgroundFailureLine1,
  BackgroundFailureLine2,
  TextFailureLastLine,  // shared by the help and the background failure screens
  ScoreListHeader,
  ScoreListHint,
  // The records' own messages: the word before a file's name, then what
  // became of the file, after the name.
  RecordFileWord,
  RecordFileNotFound,    // the archive asked for is not there
  RecordFileUnreadable,  // the archive is there but cannot be read as one
  RecordFileNotWritten,  // the recording of a run could not write the file
  RecordFileBusy,        // another game kept the records for longer than a recording waits
  // Records that a class's server keeps: what became of a run sent to it
  // (the refusal's code follows RecordRunRefused), and what the score list
  // says of itself when the class cannot be reached or runs wait to be
  // sent (their count follows ScoreListWaiting).
  RecordRunKept,
  RecordRunRefused,
  RecordClassClosed,
  ScoreListOffline,
  ScoreListWaiting,
  // The pager's words: its prompt at the foot of a full screen, and what it
  // says of a file it cannot show, the file's name following.
  PagerMore,
  PagerFileNotFound,
  PagerFileUnreadable,
  // Under a help or background text. The background names where the records
  // are: a directory, which follows the text, or the browser's storage.
  RecordsDirectoryLine,
  RecordsInBrowserLine,
  TextReturnLine,  // the way back to the menu, under both texts

  // The chart of a run.
  KeyLegend,  // the 79-character key line under the chart
  LevelName1,
  LevelName2,
  LevelName3,
  LevelName4,
  ChartScoreWord,
  ChartArchiveWord,  // the number of the redrawn archive follows it
  ChartTradeAgreementTitle,  // none in North Frisian, West Frisian and Dutch
  CurveProductivity,
  CurveAutomatizability,
  CurveEmployment,
  CurveProduction,
  CurveSubsidies,
  CurveBenefits,
  CurvePoverty,
  CurveImport,
  CurveExport,

  // The judgements at the ends of the periods of office.
  JudgementTitle,
  PeriodScoreLabel,  // in front of the score on the period judgements
  ReviewScoreLabel,  // in front of the score on the review
  ScorePointsLabel,  // after the score, on both
  ObserverWord,
  FirstJudgementHeading,
  FirstJudgementEmploymentSentence,
  FirstJudgementEmploymentBelowLimit,
  FirstJudgementEmploymentAtOrAboveLimit,
  JudgementPovertySentence,  // both judgements
  FirstJudgementPovertyAboveLimit,
  FirstJudgementPovertyAtOrBelowLimit,
  JudgementNotReelected,         // both judgements
  JudgementObserverInstruction,  // both judgements
  FirstJudgementReelected,
  FirstJudgementNextPeriod,
  SecondJudgementHeading,
  SecondJudgementPresentHeading,  // for a player who is already an observer
  SecondJudgementEmploymentSentence,
  SecondJudgementEmploymentBelowLimit,
  SecondJudgementEmploymentAtOrAboveLimit,
  SecondJudgementPovertyAboveLimit,
  SecondJudgementPovertyAtOrBelowLimit,
  SecondJudgementReelected,
  SecondJudgementNextPeriod,
  SecondJudgementObserverReminder,

  // The half-period review at the end of a run.
  ReviewHeadingLastHalfPeriod,
  ReviewHeadingPresentHalfPeriod,
  ReviewEmploymentSentence,
  ReviewEmploymentBelowFormerLevel,
  ReviewEmploymentAtOrAboveFormerLevel,
  ReviewPovertySentence,
  ReviewAveragePovertySentence,
  ReviewMoreThanPeopleCanBear,
  ReviewImagineBeforeNumber,
  ReviewImagineAfterNumber,  // French carries the "%" itself; the others get it as a piece of its own
  ReviewRisings,
  ReviewUsurper,
  ReviewScoreSeized,
  ReviewLossOfConfidence,
  ReviewScoreHalved,
  ReviewPovertyBearable,
  ReviewDecisionNotToComplete,
  ReviewLeavingWithHonour,
  ReviewClosingInstruction,

  // The trade negotiations before a run of levels 3 and 4.
  TradeFirstScreenTitle,
  TradeSecondScreenTitle,
  TradeSubsidiesHeading,
  TradeSubsidiesPrompt,
  TradeBenefitsHeading,
  TradeBenefitsPrompt,
  TradeKeepFormerSettings,
  TradeAskInFormerMenu,
  TradeOtherwiseInFormerMenu,
  // French alone asks "in that case …" after the empty row below the
  // explanation; the other languages end the explanation with it.
  TradeExplanationAfterEmptyRow,
  TradeAskAfterExplanation,
  TradeOtherwiseAfterExplanation,
  TradeValueInstructionFirst,
  TradeValueInstructionSecond,

  // The settings dialog and its sound menu.
  SettingsTitle,
  SoundMenuTitle,
  SoundNoEffects,  // the four sound choices, "1. No effects" to "4. Tone"
  SoundBeepAndTriumph,
  SoundMusic,
  SoundTone,
  SettingsCurveLetterQuestion,
  SettingsSoundQuestion,
  SoundMenuPrompt,
};

// Keep equal to the last entry above plus one.
inline constexpr std::size_t kMessageCount = static_cast<std::size_t>(Message::SoundMenuPrompt) + 1;

// Texts that a language may write on several lines, one row each, in order.
enum class MessageLines : std::uint8_t {
  // The chart of a run.
  AxisWord,  // the word of the vertical axis, one letter per row
  // The half-period review: German and French split this sentence in two.
  ReviewRemoval,
  // The trade negotiations.
  TradeExplanation,
  TradeSubsidiesParagraph,
  TradeSubsidiesProposal,
  TradeBenefitsParagraph,
  TradeBenefitsProposal,
};

// Keep equal to the last entry above plus one.
inline constexpr std::size_t kMessageLinesCount = static_cast<std::size_t>(MessageLines::TradeBenefitsProposal) + 1;

constexpr std::size_t MessageIndex(Message m) { return static_cast<std::size_t>(m); }
constexpr std::size_t MessageIndex(MessageLines m) { return static_cast<std::size_t>(m); }

// The entries that screens draw as a numbered series.
inline constexpr std::array<Message, 9> kMenuItems = {
    Message::MenuHomeMarket, Message::MenuDelayedReaction, Message::MenuForeignInfluence,
    Message::MenuConjuncturalWaves, Message::MenuHelp, Message::MenuBackground,
    Message::MenuScoreList, Message::MenuSettings, Message::MenuQuit,
};
inline constexpr std::array<Message, 4> kLevelNames = {
    Message::LevelName1, Message::LevelName2, Message::LevelName3, Message::LevelName4,
};
inline constexpr std::array<Message, 4> kSoundItems = {
    Message::SoundNoEffects, Message::SoundBeepAndTriumph, Message::SoundMusic, Message::SoundTone,
};

}  // namespace tw
