// The page around the program: checks what the browser must offer, shows the
// progress of the download, tells what went wrong in words, and loads the
// program with the test named in the address (?test=selka).
"use strict";

const curtain = document.getElementById("curtain");
const message = document.getElementById("message");
const progress = document.getElementById("progress");
const action = document.getElementById("action");

// The page's state for whoever watches it (its tests): loading, shown,
// farewell or problem.
function mark(state) {
  document.body.dataset.state = state;
}

function say(text, problem) {
  curtain.hidden = false;
  message.textContent = text;
  message.classList.toggle("problem", Boolean(problem));
}

// A problem ends the loading: the curtain says what and offers to try again.
function fail(text) {
  mark("problem");
  Module.canvas.hidden = true;
  say(text, true);
  progress.hidden = true;
  action.hidden = false;
}

// The program's arguments from the address: ?test=WORD plays that test.
function programArguments() {
  const test = new URLSearchParams(window.location.search).get("test");
  return test ? ["--test", test] : [];
}

var Module = {
  canvas: document.getElementById("canvas"),
  arguments: programArguments(),
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  // The file packager reports "Downloading data... (done/total)".
  setStatus: (text) => {
    const parts = /\((\d+(\.\d+)?)\/(\d+)\)/.exec(text);
    if (parts) {
      progress.max = Number(parts[3]);
      progress.value = Number(parts[1]);
      say("Загрузка… " + Math.round((100 * parts[1]) / parts[3]) + "%");
    }
  },
  onAbort: (what) => fail("Программа остановилась: " + what + ". Обновите страницу, чтобы начать заново."),
  // The first frame is on the canvas: the curtain goes.
  vorlixShown: () => {
    window.vorlixShownAt = performance.now();  // ms since the page was asked for
    mark("shown");
    curtain.hidden = true;
    Module.canvas.focus();
  },
  // The program ended ("Конец связи"): a tab cannot close itself, so the page
  // says goodbye and offers a new start.
  vorlixFarewell: () => {
    mark("farewell");
    Module.canvas.hidden = true;
    say("Конец связи. Спасибо, что заглянули!");
    progress.hidden = true;
    action.hidden = false;
  },
  // The program could not start: its own words, in Russian.
  vorlixProblem: (text) => fail(text),
};

if (typeof WebAssembly !== "object") {
  fail("Этот браузер не умеет WebAssembly, а без него Vorlix не запустится. Откройте страницу в современном браузере.");
} else {
  // A script that fails to load, or the data package (its loader throws
  // "Not Found : …/vorlix.data" from a request that failed).
  window.addEventListener("error", (event) => {
    if (document.body.dataset.state !== "loading") return;
    if (event.target && event.target.src) {
      fail("Не удалось загрузить " + event.target.src + ". Проверьте соединение и обновите страницу.");
    } else if (String(event.message).includes(".data")) {
      fail("Не удалось загрузить данные теста (vorlix.data). Проверьте соединение и обновите страницу.");
    }
  }, true);
  mark("loading");
  const program = document.createElement("script");
  program.src = "vorlix.js";
  program.onerror = () => fail("Не удалось загрузить программу (vorlix.js). Проверьте соединение и обновите страницу.");
  document.body.appendChild(program);
}
