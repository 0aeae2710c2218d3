// The workbench: the band's files to and from a phone, and the band at every screen size.
//
// The download is a plain link to /api/config.zip. An upload sends the chosen file as it is to
// /api/config?file=NAME; the server checks it whole before anything changes and says what is wrong
// and where. The previews come from /api/preview, which answers once they differ from what the
// page shows (a new drawing started or ended), so the page waits rather than polls.
'use strict';

const workbench = {
  generation: 0,
  running: false,
};

function workbenchMessage(text, refused) {
  const message = document.getElementById('workbench-message');
  message.textContent = text;
  message.classList.toggle('refused', refused);
}

async function uploadConfiguration() {
  const file = document.getElementById('config-file').files[0];
  if (!file) {
    workbenchMessage('Choose a group set file first (data.xml, say).', true);
    return;
  }
  workbenchMessage(`Checking ${file.name}…`, false);
  let answer;
  try {
    const response = await fetch(`/api/config?file=${encodeURIComponent(file.name)}`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/xml' },
      body: file,
    });
    answer = { ok: response.ok, body: await response.json() };
  } catch {
    workbenchMessage(`${file.name} was not taken: the server closed the connection ` +
      '(a file larger than it takes?). The device is unchanged.', true);
    return;
  }
  if (!answer.ok) {
    workbenchMessage(`Refused, the device is unchanged: ${answer.body.error}`, true);
    return;
  }
  const kept = answer.body.previous ? ` The previous file is kept as ${answer.body.previous}.` : '';
  workbenchMessage(`${file.name} replaced ${answer.body.replaced}; the home screen restarted ` +
    `to show it.${kept}`, false);
}

function showPreviews(set) {
  const status = document.getElementById('preview-status');
  if (set.running) {
    status.textContent = 'Drawing the previews of the new configuration…';
  } else if (set.error) {
    status.textContent = `No previews: ${set.error}`;
  } else if (set.generation > 0) {
    status.textContent = `Drawn ${Math.round(set.seconds * 1000)} ms after the configuration changed, ` +
      'by copies of the device (the phone itself is not touched).';
  }
  if (set.generation === workbench.generation) return;
  const previews = document.getElementById('previews');
  previews.replaceChildren(...set.screens.map((screen) => {
    const figure = document.createElement('figure');
    figure.dataset.screen = screen.name;
    const caption = document.createElement('figcaption');
    caption.textContent = `${screen.width} × ${screen.height}`;
    if (screen.url) {
      const image = document.createElement('img');
      image.src = screen.url;
      image.width = screen.width;
      image.height = screen.height;
      image.alt = `The home screen at ${screen.width} × ${screen.height}`;
      figure.append(image);
    } else {
      caption.textContent += `: ${screen.error}`;
      caption.classList.add('failed');
    }
    figure.append(caption);
    return figure;
  }));
}

async function followPreviews() {
  for (;;) {
    try {
      const response = await fetch(
        `/api/preview?after=${workbench.generation}&running=${workbench.running ? 1 : 0}`);
      if (response.status === 404) return;  // a server that draws none
      const set = await response.json();
      showPreviews(set);
      workbench.generation = set.generation;
      workbench.running = set.running;
    } catch {
      await new Promise((resolve) => setTimeout(resolve, 1000));
    }
  }
}

document.addEventListener('DOMContentLoaded', () => {
  const upload = document.getElementById('upload-config');
  // As the phone's buttons: a click keeps the keyboard with the phone.
  upload.addEventListener('mousedown', (event) => event.preventDefault());
  upload.addEventListener('click', uploadConfiguration);
  followPreviews();
});
