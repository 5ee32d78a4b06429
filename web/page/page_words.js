'use strict';
// The page's words, in English and in Finnish: each language's in one table,
// the language chosen from the browser's own list, English when it names
// neither. The program's own line ("1 VOITTI!") is Finnish in both.

const PageWords = (() => {
  const Tables = {
    en: {
      title: 'Five in a row',
      loading: 'Loading…',
      playing: 'Playing.',
      board: 'The game. Keys typed here go to the game; Esc ends it. Tab leads to the board\'s cells.',
      cells: 'The board, 20 by 20 cells. Arrows choose a cell, Enter or Space takes it.',
      keyEsc: ['Esc', 'end the game'],
      keyEnter: ['Key', 'close, once it ends'],
      fullScreen: 'Full screen',
      leaveFullScreen: 'Leave full screen',
      newGame: 'New game',
      tryAgain: 'Try again',
      empty: 'empty',
      cross: 'your cross',
      nought: 'the computer\'s mark',
      noughtOverCross: 'the computer\'s mark over your cross',
      youTook: (cell) => `You took ${cell}.`,
      computerTook: (cell) => `The computer took ${cell}.`,
      computerTookOver: (cell) => `The computer took ${cell}, over your cross.`,
      nothingElse: 'No other cell changed.',
      won: 'You won: five in a row.',
      computerWon: 'The computer won: five in a row.',
      escaped: 'Nobody won: Esc ended the game.',
      boardFull: 'Nobody won: no empty cell was left.',
      keyCloses: 'A key, or the Key button, closes the game.',
      ended: (status) => `The program ended with status ${status}.`,
      failed: (what) => `The program failed: ${what}`,
      notLoaded: (what) => `The game could not be loaded (${what}). Try again, or come back later.`,
      mustBeServed: 'The game must be served by a web server: opened as a file, it cannot load its program.'
        + ' docs/web.md says how to serve it.',
    },
    fi: {
      title: 'Viisi rivissä',
      loading: 'Ladataan…',
      playing: 'Peli käynnissä.',
      board: 'Peli. Tässä painetut näppäimet menevät peliin; Esc lopettaa sen. Sarkain vie laudan ruutuihin.',
      cells: 'Lauta, 20 kertaa 20 ruutua. Nuolet valitsevat ruudun, Enter tai välilyönti ottaa sen.',
      keyEsc: ['Esc', 'lopeta peli'],
      keyEnter: ['Näppäin', 'sulje, kun peli on ohi'],
      fullScreen: 'Koko näyttö',
      leaveFullScreen: 'Pois koko näytöstä',
      newGame: 'Uusi peli',
      tryAgain: 'Yritä uudelleen',
      empty: 'tyhjä',
      cross: 'ristisi',
      nought: 'tietokoneen merkki',
      noughtOverCross: 'tietokoneen merkki ristisi päällä',
      youTook: (cell) => `Otit ruudun ${cell}.`,
      computerTook: (cell) => `Tietokone otti ruudun ${cell}.`,
      computerTookOver: (cell) => `Tietokone otti ruudun ${cell} ristisi päältä.`,
      nothingElse: 'Muut ruudut eivät muuttuneet.',
      won: 'Voitit: viisi rivissä.',
      computerWon: 'Tietokone voitti: viisi rivissä.',
      escaped: 'Kukaan ei voittanut: Esc lopetti pelin.',
      boardFull: 'Kukaan ei voittanut: tyhjiä ruutuja ei jäänyt.',
      keyCloses: 'Mikä tahansa näppäin tai Näppäin-painike sulkee pelin.',
      ended: (status) => `Ohjelma päättyi paluuarvoon ${status}.`,
      failed: (what) => `Ohjelma kaatui: ${what}`,
      notLoaded: (what) => `Peliä ei voitu ladata (${what}). Yritä uudelleen tai palaa myöhemmin.`,
      mustBeServed: 'Pelin täytyy tulla verkkopalvelimelta: tiedostona avattuna se ei saa ohjelmaansa ladattua.'
        + ' Tiedosto docs/web.md kertoo, miten sen voi jakaa.',
    },
  };
  // The program's own line, in every language of the page.
  const ProgramLanguage = 'fi';

  function chosenLanguage() {
    const asked = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language];
    for (const tag of asked) {
      const language = String(tag || '').toLowerCase().split('-')[0];
      if (Tables[language]) return language;
    }
    return 'en';
  }

  const language = chosenLanguage();
  const words = Tables[language];

  function setText(id, text) {
    const element = document.getElementById(id);
    if (element) element.textContent = text;
  }

  // A key button's words: the key's name, then what it does.
  function setKey(id, [key, does]) {
    const button = document.getElementById(id);
    const name = document.createElement('kbd');
    name.textContent = key;
    button.textContent = '';
    button.append(name, ` ${does}`);
  }

  // The page's own words, put in before anything is shown (the page is
  // hidden until placed).
  function apply() {
    document.documentElement.lang = language;
    document.title = words.title;
    document.getElementById('canvas').setAttribute('aria-label', words.board);
    setText('state', words.loading);
    setKey('key-esc', words.keyEsc);
    setKey('key-enter', words.keyEnter);
    setText('full-screen', words.fullScreen);
    setText('new-game', words.newGame);
    const version = document.getElementById('version');
    version.textContent = `${words.title} ${version.dataset.version}`;
  }

  return {language, words, ProgramLanguage, apply};
})();
