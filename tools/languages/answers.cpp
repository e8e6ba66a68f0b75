/*
 * Keeps the answers of four languages as constant tables and hands them out through one list,
 * which pairs a file name and a display name with each table. No text is copied at run time: the
 * views and spans point at literals and arrays with static storage, so what a caller receives
 * stays valid for the whole run. The four tables run in step, a01 to a24 in the same order, so an
 * answer that is added, moved or removed has to change in all of them.
 */
#include "languages/answers.h"

namespace tools {
namespace {

// No answer here or in the tables below holds more than one "&", so each takes one line or two.
// The breaks follow the wording of the language: a02 is one line in English and two in German.
constexpr Answer kEnglish[] = {
    {"a01", "Yes, beyond&all doubt"},
    {"a02", "The stars agree"},
    {"a03", "All signs say yes"},
    {"a04", "It will come&to pass"},
    {"a05", "Trust your heart"},
    {"a06", "Go ahead"},
    {"a07", "Yes, in time"},
    {"a08", "It is written&in the stars"},
    {"a09", "Perhaps"},
    {"a10", "The mist hides it&for now"},
    {"a11", "Ask me&once more"},
    {"a12", "Sleep on it"},
    {"a13", "The moon is&silent tonight"},
    {"a14", "Wait for a&clearer night"},
    {"a15", "Not yet"},
    {"a16", "Unlikely"},
    {"a17", "The stars say no"},
    {"a18", "No, let it go"},
    {"a19", "Do not count&on it"},
    {"a20", "Only if you&dare"},
    {"a21", "Look closer&to home"},
    {"a22", "The answer&lies within you"},
    {"a23", "Never"},
    {"a24", "Yes!"},
};

// Rows match by meaning, not word for word: a08 speaks of fate here and of the stars in English.
constexpr Answer kGerman[] = {
    {"a01", "Ja, ohne Zweifel"},
    {"a02", "Die Sterne&stimmen zu"},
    {"a03", "Alle Zeichen&sagen ja"},
    {"a04", "Es wird&geschehen"},
    {"a05", "Vertrau deinem&Herzen"},
    {"a06", "Nur zu"},
    {"a07", "Ja, mit der Zeit"},
    {"a08", "Es ist dir&bestimmt"},
    {"a09", "Vielleicht"},
    {"a10", "Der Nebel&verbirgt es noch"},
    {"a11", "Frag mich&noch einmal"},
    {"a12", "Schlaf darüber"},
    {"a13", "Der Mond&schweigt heute"},
    {"a14", "Warte auf eine&klarere Nacht"},
    {"a15", "Noch nicht"},
    {"a16", "Kaum"},
    {"a17", "Die Sterne&sagen nein"},
    {"a18", "Nein, lass&es los"},
    {"a19", "Verlass dich&nicht darauf"},
    {"a20", "Nur wenn du&es wagst"},
    {"a21", "Such in&deiner Nähe"},
    {"a22", "Die Antwort&liegt in dir"},
    {"a23", "Niemals"},
    {"a24", "Ja!"},
};

// The œ of a05 exists in Windows-1252 but not in Latin-1, which matters when the text is
// re-encoded.
constexpr Answer kFrench[] = {
    {"a01", "Oui, sans&aucun doute"},
    {"a02", "Les étoiles&sont d'accord"},
    {"a03", "Tous les signes&disent oui"},
    {"a04", "Cela arrivera"},
    {"a05", "Écoute ton cœur"},
    {"a06", "Vas-y"},
    {"a07", "Oui, avec&le temps"},
    {"a08", "C'est écrit&dans les étoiles"},
    {"a09", "Peut-être"},
    {"a10", "La brume le&cache encore"},
    {"a11", "Repose-moi&la question"},
    {"a12", "La nuit porte&conseil"},
    {"a13", "La lune se tait&ce soir"},
    {"a14", "Attends une nuit&plus claire"},
    {"a15", "Pas encore"},
    {"a16", "Peu probable"},
    {"a17", "Les étoiles&disent non"},
    {"a18", "Non, laisse&tomber"},
    {"a19", "N'y compte pas"},
    {"a20", "Seulement&si tu oses"},
    {"a21", "Cherche plus&près de toi"},
    {"a22", "La réponse&est en toi"},
    {"a23", "Jamais"},
    {"a24", "Oui !"},
};

// a12 uses the Spanish idiom of asking one's pillow, where English says to sleep on it.
constexpr Answer kSpanish[] = {
    {"a01", "Sí, sin duda"},
    {"a02", "Las estrellas&están de acuerdo"},
    {"a03", "Todas las señales&dicen que sí"},
    {"a04", "Así será"},
    {"a05", "Confía en&tu corazón"},
    {"a06", "Adelante"},
    {"a07", "Sí, con el tiempo"},
    {"a08", "Está escrito&en las estrellas"},
    {"a09", "Quizás"},
    {"a10", "La niebla aún&lo oculta"},
    {"a11", "Pregúntame&otra vez"},
    {"a12", "Consúltalo con&la almohada"},
    {"a13", "La luna calla&esta noche"},
    {"a14", "Espera una noche&más clara"},
    {"a15", "Todavía no"},
    {"a16", "Poco probable"},
    {"a17", "Las estrellas&dicen que no"},
    {"a18", "No, déjalo ir"},
    {"a19", "No cuentes&con ello"},
    {"a20", "Solo si te&atreves"},
    {"a21", "Mira más cerca&de casa"},
    {"a22", "La respuesta&está en ti"},
    {"a23", "Nunca"},
    {"a24", "¡Sí!"},
};

// The length of each span is taken from its array, so a longer table needs no change here; a new
// language needs a table and a row.
constexpr Language kLanguages[] = {
    {"en.mui", "English", kEnglish},
    {"de.mui", "Deutsch", kGerman},
    {"fr.mui", "Français", kFrench},
    {"es.mui", "Español", kSpanish},
};

}  // namespace

std::span<const Language> ShippedLanguages() {
    return kLanguages;
}

}  // namespace tools
