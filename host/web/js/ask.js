// The page's own questions (save changes, replace a file): a modal box that keeps the focus,
// Enter takes the answer that has the focus at first, Escape the last.

// Resolves with the caption of the button chosen, the last one for Escape. The focus starts on
// `focused` (by default the first answer): a question whose first answer loses work starts on a
// safe one, so that Enter alone never does the damage.
export function ask(title, text, answers, focused = answers[0]) {
  return new Promise((resolve) => {
    const returnFocus = document.activeElement;
    const dialog = document.createElement('dialog');
    dialog.className = 'tf-box';
    dialog.setAttribute('role', 'alertdialog');
    dialog.setAttribute('aria-labelledby', 'ask-title');
    dialog.setAttribute('aria-describedby', 'ask-text');
    const heading = document.createElement('h2');
    heading.className = 'tf-box-title';
    heading.id = 'ask-title';
    heading.textContent = title;
    const message = document.createElement('p');
    message.className = 'tf-box-text';
    message.id = 'ask-text';
    message.textContent = text;
    const row = document.createElement('div');
    row.className = 'tf-box-buttons';
    const finish = (answer) => {
      dialog.close();
      dialog.remove();
      if (returnFocus?.isConnected) returnFocus.focus();
      resolve(answer);
    };
    for (const answer of answers) {
      const button = document.createElement('button');
      button.type = 'button';
      button.className = 'tf-box-button';
      button.textContent = answer;
      button.addEventListener('click', () => finish(answer));
      row.append(button);
    }
    dialog.addEventListener('cancel', (event) => {
      event.preventDefault();
      finish(answers.at(-1));
    });
    dialog.addEventListener('keydown', (event) => trapKeys(event, dialog, () => finish(answers.at(-1))));
    dialog.append(heading, message, row);
    document.body.append(dialog);
    dialog.showModal();
    row.children[answers.indexOf(focused)].focus();
  });
}

// Inside a modal box Tab and Shift+Tab go round its own fields and buttons, and Escape answers it
// (also when the browser would not send its cancel event again).
export function trapKeys(event, dialog, onEscape) {
  if (event.key === 'Escape') {
    event.preventDefault();
    event.stopPropagation();
    onEscape();
    return;
  }
  if (event.key !== 'Tab') return;
  const stops = [...dialog.querySelectorAll('button, input, select')].filter((element) => !element.disabled);
  if (!stops.length) return;
  const at = stops.indexOf(document.activeElement);
  const next = stops[(at + (event.shiftKey ? -1 : 1) + stops.length) % stops.length];
  event.preventDefault();
  next.focus();
}
